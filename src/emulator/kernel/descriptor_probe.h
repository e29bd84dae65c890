#pragma once
// The kernel's own reading of report descriptors: each file becomes a uhid device, and the
// kernel's view of it is printed as one JSON line: whether the hidraw node hands back the
// same bytes (HIDIOCGRDESC), the reports the kernel's parser made of it (type, id and the
// bytes its fields cover, from debugfs, /sys/kernel/debug/hid/DEVICE/rdesc), and which
// input reports the kernel passes on to the node: one of each declared id, sent with the
// size the kernel gave it, must arrive; one with an id the descriptor does not declare must
// not. tests/kernel compares this with `r36ctl hid describe`.

#include <string>
#include <vector>

namespace r36 {

// Prints a line per file; answers the exit status (1 when a file could not be probed).
int ProbeDescriptors(const std::vector<std::string>& files);

}  // namespace r36
