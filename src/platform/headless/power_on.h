// Switching the machine on: page 0 holds the plane picture named by DOTWEAVE_SCREEN, if any.
#pragma once

void power_on_machine();
