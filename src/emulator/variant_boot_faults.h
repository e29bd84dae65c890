#pragma once
// Faults the tests switch on in the emulated bootloaders of variants 2, 3 and 4; counters
// count down once per affected reply.

namespace r36 {

struct VariantBootFaults {
  int BadChecksumNextReplies = 0;  // the reply's checksum byte is off by one
  // The first data byte of the next N read replies is inverted while their status still
  // says the flash matched, as a read disturbed on its way back would look.
  int MismatchNextReads = 0;
};

}  // namespace r36
