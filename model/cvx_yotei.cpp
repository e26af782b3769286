// Placeholder body of the appointment calls used so far; replaced when the calendar is built.
// Nothing creates a CvxYotei yet, so this is never reached.
#include "model/cvx_yotei.h"

int CvxYotei::Setup() { return 0xffff; }
