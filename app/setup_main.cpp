// The installer program: its command line, the source folder of the discs, goes to the front end as
// one text (the arguments joined by blanks, quotes kept as the shell left them), in Big5.
#include <string>

#include "installer/a_install/setup_front.h"
#include "platform/big5.h"
#include "platform/display.h"

int main(int argc, char** argv) {
  if (!plat::DisplayFound()) {
    plat::ReportNoDisplay("setup");
    return 1;
  }
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return setup_main(plat::Utf8ToBig5(line));
}
