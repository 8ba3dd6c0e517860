/*
 * The body is empty, so a call returns without changing anything.
 */
#include "power_on.h"

void power_on_machine() {}
