/*
 * Asking Qt for the font families on the thread fills the database; the destructor blocks until
 * that call has returned.
 */
#include "qt/font_database_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

namespace r36 {

FontDatabaseWarmUp::FontDatabaseWarmUp() : thread_([] { QFontDatabase::families(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { thread_.join(); }

}  // namespace r36
