#include "conditions/creation_conditions.h"

void edit_creation_conditions() {}
