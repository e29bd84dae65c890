#pragma once
// The hidraw nodes as a listing for r36ctl and diagnostics: ids, product, collections and
// whether this user may open the node.

#include <string>
#include <vector>

#include "device/hid.h"
#include "device/hid_report_descriptor.h"

namespace r36 {

struct HidNodeInfo {
  std::string Node;
  HidAttributes Attributes;
  std::u16string ProductName;
  // One per top-level application collection; empty when the report descriptor could not
  // be read or parsed (DescriptorError says why).
  std::vector<HidCollectionCaps> Collections;
  // 0 when the node can be opened for reading and writing, else the errno of the attempt.
  int OpenErrno = 0;
  int BusNumber = 0;
  std::string DescriptorError;
};

// What the access column shows: "ok", or why the node cannot be opened and what helps.
std::string DescribeAccess(int openErrno);

// Text (a line per node and an indented line per collection) or JSON ({"nodes": [...]}).
std::string DescribeNodes(const std::vector<HidNodeInfo>& nodes, bool json);
// The JSON array of the nodes that DescribeNodes puts under "nodes".
std::string NodesJsonArray(const std::vector<HidNodeInfo>& nodes);

}  // namespace r36
