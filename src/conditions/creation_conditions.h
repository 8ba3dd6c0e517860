// The creation-conditions screen.
#pragma once

void edit_creation_conditions();
