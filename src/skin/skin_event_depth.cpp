#include "skin/skin_event_depth.h"

namespace r36 {

namespace {

// All screens run on the GUI thread, so a plain counter is enough.
int eventDepth = 0;

}  // namespace

int SkinEventDepth() { return eventDepth; }

SkinEventScope::SkinEventScope() { ++eventDepth; }

SkinEventScope::~SkinEventScope() { --eventDepth; }

}  // namespace r36
