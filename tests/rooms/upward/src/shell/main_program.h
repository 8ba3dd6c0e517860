// a room above classic
