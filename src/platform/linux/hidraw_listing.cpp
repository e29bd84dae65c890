/*
 * Turns a list of HidNodeInfo records into readable text or one JSON object. DescribeNodes picks
 * the form. The JSON path runs through NodesJsonArray, JsonNode and JsonCollection, and the text
 * path through TextNode. Both share DescribeAccess for the access column and Utf16ToUtf8 for the
 * product name. The JSON is built by joining strings, so every piece of free text goes through
 * JsonString, while numbers go through std::to_string.
 */
#include "platform/linux/hidraw_listing.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "base/utf.h"

namespace r36 {

namespace {

// Masking to 16 bits keeps the output to at most four hex digits, so it fits the buffer. The
// result is zero-padded: vendor 0x1209 prints as 1209 and 0x46 as 0046.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
  return text;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonIds(const std::vector<std::uint8_t>& ids) {
  std::string out = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) out += (i > 0 ? "," : "") + std::to_string(ids[i]);
  return out + "]";
}

std::string JsonCollection(const HidCollectionCaps& caps) {
  return "{\"usagePage\":" + std::to_string(caps.UsagePage) + ",\"usage\":" + std::to_string(caps.Usage) +
         ",\"inputLength\":" + std::to_string(caps.InputReportByteLength) +
         ",\"outputLength\":" + std::to_string(caps.OutputReportByteLength) +
         ",\"featureLength\":" + std::to_string(caps.FeatureReportByteLength) +
         ",\"inputIds\":" + JsonIds(caps.InputReportIds) + ",\"outputIds\":" + JsonIds(caps.OutputReportIds) +
         ",\"featureIds\":" + JsonIds(caps.FeatureReportIds) + "}";
}

// The descriptorError key is written only when the record holds an error, so readers must treat it
// as optional. The collections key is always present, possibly as an empty array.
std::string JsonNode(const HidNodeInfo& node) {
  std::string out = "{\"node\":" + JsonString(node.Node) + ",\"vendor\":" + std::to_string(node.Attributes.VendorId) +
                    ",\"product\":" + std::to_string(node.Attributes.ProductId) +
                    ",\"version\":" + std::to_string(node.Attributes.VersionNumber) +
                    ",\"name\":" + JsonString(Utf16ToUtf8(node.ProductName)) +
                    ",\"bus\":" + std::to_string(node.BusNumber) +
                    ",\"access\":" + JsonString(DescribeAccess(node.OpenErrno)) +
                    ",\"openErrno\":" + std::to_string(node.OpenErrno) + ",\"collections\":[";
  for (std::size_t i = 0; i < node.Collections.size(); ++i)
    out += (i > 0 ? "," : "") + JsonCollection(node.Collections[i]);
  out += "]";
  if (!node.DescriptorError.empty()) out += ",\"descriptorError\":" + JsonString(node.DescriptorError);
  return out + "}";
}

std::string TextNode(const HidNodeInfo& node) {
  std::string out = node.Node + "  " + Hex4(node.Attributes.VendorId) + ":" + Hex4(node.Attributes.ProductId) +
                    "  version " + Hex4(node.Attributes.VersionNumber) + "  \"" + Utf16ToUtf8(node.ProductName) +
                    "\"  access: " + DescribeAccess(node.OpenErrno) + "\n";
  for (const HidCollectionCaps& caps : node.Collections) out += "  " + DescribeCollection(caps) + "\n";
  if (!node.DescriptorError.empty()) out += "  report descriptor: " + node.DescriptorError + "\n";
  return out;
}

}  // namespace

std::string DescribeAccess(int openErrno) {
  if (openErrno == 0) return "ok";
  // EACCES and EPERM get the same hint. Any other errno is shown with the standard library's
  // message for it.
  if (openErrno == EACCES || openErrno == EPERM)
    return "permission denied: install packaging/69-r36plus.rules (see README, \"Access to the keyboard\")";
  return "cannot open: " + std::generic_category().message(openErrno);
}

std::string NodesJsonArray(const std::vector<HidNodeInfo>& nodes) {
  std::string out = "[";
  for (std::size_t i = 0; i < nodes.size(); ++i) out += (i > 0 ? "," : "") + JsonNode(nodes[i]);
  return out + "]";
}

std::string DescribeNodes(const std::vector<HidNodeInfo>& nodes, bool json) {
  std::string out;
  // The JSON form is returned even for an empty list, as {"nodes":[]}, unlike the text form below,
  // so a parser always gets one object per call.
  if (json) return "{\"nodes\":" + NodesJsonArray(nodes) + "}\n";
  if (nodes.empty()) return "no hidraw nodes\n";
  for (const HidNodeInfo& node : nodes) out += TextNode(node);
  return out;
}

}  // namespace r36
