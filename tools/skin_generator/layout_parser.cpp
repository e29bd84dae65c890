/*
 * Turns layout text into a Screen, one line at a time. ParseLayoutText splits each line into words
 * with SplitWords and hands them to ParseLine. ParseLine tries the screen-wide words first, then
 * the art words of ART_KINDS, then the control words of CONTROL_KINDS. The art and control parsers
 * read their numbers through LineReader and take the remaining words as options. Each parser
 * reports through an error text, and the first failing line stops the whole parse with the file
 * name and line number. Screen words may repeat, with the last one winning, while each art or
 * control line appends one entry in file order.
 */
#include "layout_parser.h"

#include <QFile>
#include <QStringList>

namespace skingen {

namespace {

// Maps the first word of a control line to its kind.
struct KindName {
  const char* Word;
  ControlKind Kind;
};

constexpr KindName CONTROL_KINDS[] = {
    {"button", ControlKind::BUTTON},
    {"flat", ControlKind::FLAT},
    {"dropdown", ControlKind::DROPDOWN},
    {"tab", ControlKind::TAB},
    {"check", ControlKind::CHECK},
    {"radio", ControlKind::RADIO},
    {"icon", ControlKind::ICON},
    {"label", ControlKind::LABEL},
    {"field", ControlKind::FIELD},
    {"list", ControlKind::LIST},
    {"slider", ControlKind::SLIDER},
    {"progress", ControlKind::PROGRESS},
    {"spin", ControlKind::SPIN},
    {"swatch", ControlKind::SWATCH},
    {"cell", ControlKind::CELL},
    {"placeholder", ControlKind::PLACEHOLDER},
    {"picture", ControlKind::PICTURE},
    {"updatetool", ControlKind::UPDATE_TOOL},
    {"devicecheck", ControlKind::DEVICE_CHECK},
    {"assign", ControlKind::ASSIGN},
    {"extension", ControlKind::EXTENSION},
};

struct ArtName {
  const char* Word;
  ArtKind Kind;
  int Numbers;  // how many numbers follow the word
};

// Three-number kinds take x, y and a length; four-number kinds take a rectangle.
constexpr ArtName ART_KINDS[] = {
    {"panel", ArtKind::PANEL, 4},  {"well", ArtKind::WELL, 4},         {"line", ArtKind::LINE, 3},
    {"vline", ArtKind::V_LINE, 3}, {"accent", ArtKind::ACCENT, 3},     {"text", ArtKind::TEXT, 4},
    {"logo", ArtKind::LOGO, 4},    {"keyboard", ArtKind::KEYBOARD, 4},
};

// Splits a line into words; double quotes group blanks into a word and are dropped. A line
// whose first word starts with '#' is a comment.
bool SplitWords(const QString& line, QStringList& words) {
  // A comment line yields no words, and the caller skips it.
  if (line.trimmed().startsWith('#')) return true;
  QString word;
  bool inWord = false;
  bool quoted = false;
  for (const QChar c : line) {
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        word += c;
      continue;
    }
    if (c == '"') {
      // A quote starts a word even when nothing follows it, so "" gives an empty word. A quote
      // inside a word joins the quoted text to it, so a"b c" gives the single word ab c.
      quoted = true;
      inWord = true;
    } else if (c.isSpace()) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  // An unclosed quote fails the line, and the caller reports it.
  return !quoted;
}

// Reads numbers from fixed word positions of one line. On failure it writes the reason into the
// caller's error text, which it holds by reference.
class LineReader {
 public:
  LineReader(const QStringList& words, QString& error) : words_(words), error_(error) {}

  bool Int(int index, int& out) {
    bool ok = false;
    // A missing word leaves ok false, so a short line fails the same way as a word that is not a
    // number. The message counts words from 1.
    if (index < words_.size()) out = words_[index].toInt(&ok);
    if (!ok) error_ = QStringLiteral("a whole number expected as word %1").arg(index + 1);
    return ok;
  }
  bool Rect(int first, QRect& out) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!Int(first, x) || !Int(first + 1, y) || !Int(first + 2, w) || !Int(first + 3, h)) return false;
    // Only the size is checked here; a rectangle reaching outside the picture is left to
    // CheckLayout.
    if (w <= 0 || h <= 0) {
      error_ = QStringLiteral("width and height must be above 0");
      return false;
    }
    out = QRect(x, y, w, h);
    return true;
  }

 private:
  const QStringList& words_;
  QString& error_;
};

bool ParseColour(const QString& text, QColor& out) {
  out = QColor(text);
  // QColor also accepts names such as red; requiring a leading '#' refuses them, so only hex forms
  // pass.
  return out.isValid() && text.startsWith('#');
}

bool ParseAlign(const QString& text, Qt::Alignment& out) {
  if (text == "left")
    out = Qt::AlignLeft;
  else if (text == "centre")
    out = Qt::AlignHCenter;
  else if (text == "right")
    out = Qt::AlignRight;
  else
    return false;
  return true;
}

// Reads the value of text=: four comma-separated numbers x,y,w,h such as 10,4,80,16, with a width
// and height above 0.
bool ParseTextRect(const QString& text, QRect& out) {
  const QStringList parts = text.split(',');
  if (parts.size() != 4) return false;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok) return false;
  }
  if (v[2] <= 0 || v[3] <= 0) return false;
  out = QRect(v[0], v[1], v[2], v[3]);
  return true;
}

// Options after the rectangle of a control: a bare word or key=value.
bool ParseControlOption(const QString& word, Control& control, QString& error) {
  // Flags must be bare words, so once=1 matches no branch and is reported as an unknown option. A
  // key=value option keeps everything after the first '=' as its value.
  const qsizetype eq = word.indexOf('=');
  const QString key = eq < 0 ? word : word.left(eq);
  const QString value = eq < 0 ? QString() : word.mid(eq + 1);
  bool ok = true;
  if (key == "once" && eq < 0) {
    control.Once = true;
  } else if (key == "wrap" && eq < 0) {
    control.Sample.Wrap = true;
  } else if (key == "bare" && eq < 0) {
    control.Bare = true;
  } else if (key == "text") {
    QRect rect;
    ok = ParseTextRect(value, rect);
    if (ok) control.TextRect = rect;
  } else if (key == "icon") {
    control.Icon = value;
  } else if (key == "label") {
    control.FixedLabel = value;
  } else if (key == "unit") {
    control.Unit = value;
  } else if (key == "colour") {
    ok = ParseColour(value, control.Colour);
  } else if (key == "picture") {
    control.PictureFile = value;
  } else if (key == "look") {
    ok = value == "over" || value == "down" || value == "disable";
    control.PreviewLook = value == "over" ? FaceState::Over : value == "down" ? FaceState::Down : FaceState::Disable;
  } else if (key == "page") {
    control.PreviewPage = value;
  } else if (key == "sample") {
    control.Sample.Text = value;
  } else if (key == "font") {
    control.Sample.Points = value.toInt(&ok);
  } else if (key == "ink") {
    ok = ParseColour(value, control.Sample.Ink);
  } else if (key == "align") {
    ok = ParseAlign(value, control.Sample.Align);
  } else {
    error = QStringLiteral("unknown option \"%1\"").arg(word);
    return false;
  }
  if (!ok) error = QStringLiteral("bad value in \"%1\"").arg(word);
  return ok;
}

bool ParseArtOption(const QString& word, Art& art, QString& error) {
  const qsizetype eq = word.indexOf('=');
  const QString key = eq < 0 ? word : word.left(eq);
  const QString value = eq < 0 ? QString() : word.mid(eq + 1);
  bool ok = true;
  if (key == "bold" && eq < 0) {
    art.Bold = true;
  } else if (key == "size") {
    art.FontPixels = value.toInt(&ok);
  } else if (key == "colour") {
    ok = ParseColour(value, art.Colour);
  } else if (key == "align") {
    Qt::Alignment align;
    ok = ParseAlign(value, align);
    // Art text is always centred vertically; the option only picks the horizontal part.
    art.Align = align | Qt::AlignVCenter;
  } else {
    error = QStringLiteral("unknown option \"%1\"").arg(word);
    return false;
  }
  if (!ok) error = QStringLiteral("bad value in \"%1\"").arg(word);
  return ok;
}

bool ParseArt(const ArtName& name, const QStringList& words, int line, Screen& screen, QString& error) {
  LineReader reader(words, error);
  Art art;
  art.Kind = name.Kind;
  art.Line = line;
  int next = 1;
  if (name.Numbers == 3) {
    int x = 0, y = 0, w = 0;
    if (!reader.Int(1, x) || !reader.Int(2, y) || !reader.Int(3, w)) return false;
    // Lines are one pixel thick (accents two); a vertical line's third number is its height.
    const int thickness = name.Kind == ArtKind::ACCENT ? 2 : 1;
    art.Rect = name.Kind == ArtKind::V_LINE ? QRect(x, y, thickness, w) : QRect(x, y, w, thickness);
    next = 4;
  } else {
    if (!reader.Rect(1, art.Rect)) return false;
    next = 5;
  }
  if (name.Kind == ArtKind::TEXT) {
    // The caption follows the numbers, so text 0 0 100 20 "Hello there" needs the quotes to keep
    // the caption one word.
    if (next >= words.size()) {
      error = QStringLiteral("the text is missing");
      return false;
    }
    // Options start after the caption, so the caption is consumed here.
    art.Text = words[next++];
  }
  for (int i = next; i < words.size(); ++i)
    if (!ParseArtOption(words[i], art, error)) return false;
  screen.Arts.push_back(art);
  return true;
}

bool ParseControl(ControlKind kind, const QStringList& words, int line, Screen& screen, QString& error) {
  // The kind word, name and four numbers come first; button ok 10 20 80 24 once has six words
  // before its one option.
  if (words.size() < 6) {
    error = QStringLiteral("a control needs a name and x, y, width, height");
    return false;
  }
  LineReader reader(words, error);
  Control control;
  control.Kind = kind;
  control.Name = words[1];
  control.Line = line;
  if (!reader.Rect(2, control.Rect)) return false;
  for (int i = 6; i < words.size(); ++i)
    if (!ParseControlOption(words[i], control, error)) return false;
  screen.Controls.push_back(control);
  return true;
}

bool ParseScreenWord(const QStringList& words, Screen& screen, QString& error, bool& handled) {
  // handled is set on entry and cleared only at the end, so each earlier return means the word was
  // a screen word, even one that failed.
  handled = true;
  LineReader reader(words, error);
  const QString& word = words[0];
  if (word == "screen" || word == "pictures") {
    if (words.size() != 2) {
      error = QStringLiteral("\"%1\" takes one name").arg(word);
      return false;
    }
    (word == "screen" ? screen.IniName : screen.PictureBase) = words[1];
    return true;
  }
  if (word == "size") {
    int w = 0, h = 0;
    if (!reader.Int(1, w) || !reader.Int(2, h)) return false;
    screen.Size = QSize(w, h);
    return true;
  }
  if (word == "window") {
    // The flag is set before the radius is read, so window with a bad number still marks the
    // screen but fails the line.
    screen.IsWindow = true;
    return reader.Int(1, screen.CornerRadius);
  }
  if (word == "header") return reader.Int(1, screen.HeaderHeight);
  if (word == "background") {
    if (words.size() != 2 || !ParseColour(words[1], screen.Background)) {
      error = QStringLiteral("\"background\" takes one colour #RRGGBB");
      return false;
    }
    return true;
  }
  // Not a screen word, so ParseLine goes on to the art and control tables.
  handled = false;
  return true;
}

bool ParseLine(const QStringList& words, int line, Screen& screen, QString& error) {
  bool handled = false;
  if (!ParseScreenWord(words, screen, error, handled)) return false;
  if (handled) return true;
  for (const ArtName& art : ART_KINDS)
    if (words[0] == art.Word) return ParseArt(art, words, line, screen, error);
  for (const KindName& kind : CONTROL_KINDS)
    if (words[0] == kind.Word) return ParseControl(kind.Kind, words, line, screen, error);
  error = QStringLiteral("unknown word \"%1\"").arg(words[0]);
  return false;
}

}  // namespace

bool ParseLayoutText(const QString& text, const QString& name, Screen& screen, QString& error) {
  // The screen is reset first, so nothing from an earlier parse remains, even after a failure part
  // way through.
  screen = Screen();
  screen.LayoutFile = name;
  // Lines are numbered from 1 for messages. A trailing '\r' from Windows line ends counts as a
  // blank to SplitWords.
  const QStringList lines = text.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    QStringList words;
    // A failure is detected through this text, which each failing parser fills, rather than
    // through ParseLine's return value.
    QString problem;
    if (!SplitWords(lines[i], words))
      problem = QStringLiteral("a quote is not closed");
    else if (!words.isEmpty())
      ParseLine(words, i + 1, screen, problem);
    if (!problem.isEmpty()) {
      error = QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(problem);
      return false;
    }
  }
  // A zero or missing size also fails here, since QSize::isEmpty is true when either side is at
  // most 0.
  if (screen.IniName.isEmpty() || screen.PictureBase.isEmpty() || screen.Size.isEmpty()) {
    error = QStringLiteral("%1: \"screen\", \"pictures\" and \"size\" are required").arg(name);
    return false;
  }
  return true;
}

bool ParseLayoutFile(const QString& path, Screen& screen, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: cannot be read").arg(path);
    return false;
  }
  // The file is read as UTF-8, and path stands for it in messages.
  return ParseLayoutText(QString::fromUtf8(file.readAll()), path, screen, error);
}

}  // namespace skingen
