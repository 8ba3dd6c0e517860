#include "shell/main_program.h"
