#include "machine/printer/printer_port.h"

#include "machine/printer/printer_paper.h"

namespace torv {

void PrinterPort::open_printer(int number) {
  numbers_.check_free(number);
  numbers_.install(number, with_printed_pages(open_printer_channel(path_), path_));
}

}  // namespace torv
