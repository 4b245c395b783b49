#pragma once
// The plotter that the emulated PC keeps on its first serial port when no
// real device is given: one of the three configured types, answering as
// that plotter does.
//
//   type 1 (HP 7470A) and 3 (HP 7580, IBM 7374): HP-GL on an A4 sheet in
//     plotter units of 0.025 mm. The escape sequences set the handshake
//     (ESC.I: block size, enquiry character, acknowledgement) and ask for
//     buffer space and status; the enquiry character is answered with the
//     acknowledgement at once, since the buffer never fills. Type 3 answers
//     character 7 with a carriage return from the start, as it must be set
//     up to do; type 1 only once ESC.I has named its enquiry character.
//     Drawn: IN DF IP SC PA PR PU PD SP; answered: OD OA OC OS OI OE OP;
//     DP waits for a digitized point, DC clears it; the rest is read over.
//   type 2 (IBM XY/749, XY/750): the step language on an A3 sheet of
//     0.1 mm steps. A line starting with character 1 sets the plotter up;
//     characters 17 and 48 ask for the status, answered with character 1
//     (ready) once it is set up; "a/bK" moves to a step position, "a/bJ" by
//     a pair of steps, H lifts and I lowers the pen, "F n" takes pen n;
//     "?" waits for a digitized point and a "0" line then reports it, the X
//     step in 6 characters and the Y step in 5.
//
// Digitized points come from a text file, one point a line: x, y in
// plotter units and the pen state (0 up, 1 down), as the plotter reports
// them. Once the file is used up the sight stays at its last point. Without
// a file, a request to digitize is refused with a clear error.
//
// Every byte received is kept in the stream file (COM1.PLT); when the port
// is closed the sheet, with everything drawn since the program started, is
// written as a PNG picture and an SVG drawing beside it.

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ports/plotter_sheet.h"
#include "services/ports/serial_device.h"

namespace torv {

// Where the emulated plotter's digitized points come from.
class Digitizer {
 public:
  explicit Digitizer(std::filesystem::path file) : file_(std::move(file)) {}
  // The point the sight is on for the next report; throws ServiceError
  // when there is no file or a line of it is not a point.
  void take_point();
  int x() const { return x_; }
  int y() const { return y_; }
  int pen() const { return pen_; }
  // Throws when there is no file to digitize from.
  void require() const;

 private:
  void load();
  std::filesystem::path file_;
  bool loaded_ = false;
  std::vector<std::array<int, 3>> points_;
  size_t next_ = 0;
  int x_ = 0, y_ = 0, pen_ = 0;
};

// A plotter's command reader: it draws on the sheet and queues replies.
class PlotterReader {
 public:
  virtual ~PlotterReader() = default;
  virtual void feed(std::string_view bytes) = 0;
};

std::unique_ptr<PlotterReader> make_hpgl_reader(int plotter_type, PlotterSheet& sheet, std::string& replies,
                                                Digitizer& digitizer);
std::unique_ptr<PlotterReader> make_step_reader(PlotterSheet& sheet, std::string& replies, Digitizer& digitizer);

// The sheet of a plotter type, empty.
PlotterSheet sheet_of(int plotter_type);

class EmulatedPlotter final : public SerialDevice {
 public:
  // plotter_type 1-3; the stream and the sheet go to folder.
  EmulatedPlotter(int plotter_type, std::filesystem::path folder, std::filesystem::path digitizer_file);
  ~EmulatedPlotter() override;
  EmulatedPlotter(const EmulatedPlotter&) = delete;
  EmulatedPlotter& operator=(const EmulatedPlotter&) = delete;
  int plotter_type() const { return type_; }

  // The port is opened: the stream file is begun with the first opening.
  void open();
  void send(std::string_view bytes, const SerialClock& clock) override;
  std::string receive(std::chrono::milliseconds wait) override;
  void close() override;

  const PlotterSheet& sheet() const { return sheet_; }
  // The sheet as a PNG (4 pixels a millimetre) or an SVG drawing, by the
  // file's ending (.png or .svg in any case); false when it cannot be written.
  bool write_sheet(const std::filesystem::path& file) const;

 private:
  int type_;
  std::filesystem::path folder_;
  PlotterSheet sheet_;
  Digitizer digitizer_;
  std::string replies_;
  std::unique_ptr<PlotterReader> reader_;
  std::FILE* stream_ = nullptr;
  bool stream_begun_ = false;
};

}  // namespace torv
