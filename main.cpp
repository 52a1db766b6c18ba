/*
 * Program entry: hands over to RunKestrun and returns its result as exit status.
 */
#include "shell/Unit_pr.h"

int main() { return RunKestrun(); }
