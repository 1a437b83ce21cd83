/*
 * Joins the text items into one plain string, notes where each mark stands in it, cuts the string
 * into morphemes and merges both into one list of words and marks. MeCab counts in UTF-8 bytes and
 * the marks in UTF-16 units, so a table translates between them. The tagger made in the
 * constructor serves the later reads; without it the text between marks is spoken as written.
 */
#include "platform/speechengine/japanesereader.h"

#include <QStringList>

#include "platform/speechengine/mecabapi.h"

namespace speechengine {

QString FoldFullWidth(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // One unit replaces one unit: U+FF21 less 0xFEE0 is U+0041, "A".
    if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(static_cast<char16_t>(u - 0xFEE0));
    else if (u == 0x3000) c = QChar(u' ');
  }
  return out;
}

bool IsLatinWord(const QString& word) {
  bool letter = false;
  for (QChar c : word) {
    const char16_t u = c.unicode();
    const bool isLetter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    const bool isOther = (u >= u'0' && u <= u'9') || u == u'\'' || u == u'-';
    if (!isLetter && !isOther) return false;
    letter = letter || isLetter;
  }
  // An empty word or digits alone, such as "2024", give false.
  return letter;
}

JapaneseReader::JapaneseReader() {
  if (const mecabapi::Functions* mecab = mecabapi::Process()) tagger_ = mecab->mecab_new2("");
}

JapaneseReader::~JapaneseReader() {
  // A tagger was made through the table, so the table is there.
  if (tagger_) mecabapi::Process()->mecab_destroy(tagger_);
}

namespace {

struct Morpheme {
  qsizetype begin = 0;  // UTF-16 positions in the plain text
  qsizetype end = 0;
  QString spoken;
  bool latin = false;
};

// The pronunciation field of an ipadic feature string, or empty when it has none.
QString Pronunciation(const char* feature) {
  const QStringList fields = QString::fromUtf8(feature).split(u',');
  // The pronunciation is the ninth field, so a string of eight or fewer has none.
  if (fields.size() <= 8) return {};
  const QString value = fields[8];
  return value == u"*" ? QString() : value;
}

}  // namespace

std::vector<SpeechToken> JapaneseReader::Read(const std::vector<TagItem>& items) {
  // The plain text and the position of every mark in it.
  QString plain;
  std::vector<std::pair<qsizetype, int>> marks;
  for (const TagItem& item : items) {
    // A mark's position is the length of the text before it: after two characters it stands at 2.
    if (item.kind == TagItem::Kind::Text) plain += FoldFullWidth(item.text);
    else if (item.kind == TagItem::Kind::Mark) marks.emplace_back(plain.size(), item.value);
  }

  std::vector<Morpheme> morphemes;
  if (tagger_) {
    const QByteArray utf8 = plain.toUtf8();
    // UTF-16 position of every UTF-8 byte offset.
    std::vector<qsizetype> toUtf16(static_cast<std::size_t>(utf8.size()) + 1, 0);
    {
      qsizetype byte = 0;
      for (qsizetype i = 0; i < plain.size(); ++i) {
        char32_t cp = plain[i].unicode();
        qsizetype units = 1;
        if (plain[i].isHighSurrogate() && i + 1 < plain.size() && plain[i + 1].isLowSurrogate()) {
          cp = QChar::surrogateToUcs4(plain[i], plain[i + 1]);
          units = 2;
        }
        const qsizetype bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        // Each byte of a character leads to the unit where the character starts: for "aあ", bytes 0
        // to 3 give 0, 1, 1, 1.
        for (qsizetype b = 0; b < bytes; ++b) toUtf16[static_cast<std::size_t>(byte + b)] = i;
        byte += bytes;
        i += units - 1;
      }
      // A morpheme that ends with the text looks up this entry, one past the last byte.
      toUtf16[static_cast<std::size_t>(utf8.size())] = plain.size();
    }
    const mecabapi::Functions* mecab = mecabapi::Process();
    for (const mecab_node_t* node =
             mecab->mecab_sparse_tonode2(tagger_, utf8.constData(), static_cast<std::size_t>(utf8.size()));
         node; node = node->next) {
      if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) continue;
      // The node's surface points into utf8, which must therefore stay alive and unchanged during
      // the loop.
      const auto startByte = static_cast<std::size_t>(node->surface - utf8.constData());
      const std::size_t endByte = startByte + node->length;
      if (endByte > static_cast<std::size_t>(utf8.size())) continue;
      Morpheme m;
      m.begin = toUtf16[startByte];
      m.end = toUtf16[endByte];
      const QString surface = plain.mid(m.begin, m.end - m.begin);
      m.latin = IsLatinWord(surface);
      if (m.latin) {
        m.spoken = surface;
      } else {
        const QString reading = node->stat == MECAB_UNK_NODE ? QString() : Pronunciation(node->feature);
        m.spoken = reading.isEmpty() ? surface : reading;
      }
      morphemes.push_back(std::move(m));
    }
  } else {
    // Without the analyser: the runs between marks as they are written.
    qsizetype start = 0;
    for (const auto& [pos, value] : marks) {
      // Marks at the same place, or one before any text, would give an empty run, which is left
      // out.
      if (pos > start) morphemes.push_back({start, pos, plain.mid(start, pos - start), false});
      start = pos;
    }
    if (start < plain.size()) morphemes.push_back({start, plain.size(), plain.mid(start), false});
    for (Morpheme& m : morphemes) {
      // Only the spoken text is trimmed; begin and end still cover the blanks, so the marks keep
      // their places.
      m.spoken = m.spoken.trimmed();
      m.latin = IsLatinWord(m.spoken);
    }
  }

  std::vector<SpeechToken> tokens;
  std::size_t next = 0;
  auto emitMarksUpTo = [&](qsizetype pos) {
    // Positions never decrease, because the plain text only grows while marks are collected, so
    // one index passes over them in order.
    while (next < marks.size() && marks[next].first <= pos) {
      tokens.push_back({SpeechToken::Kind::Mark, {}, false, marks[next].second});
      ++next;
    }
  };
  for (const Morpheme& m : morphemes) {
    // For a morpheme from 0 to 2 with marks at 0, 1 and 2, the first goes before the word and the
    // other two after it.
    emitMarksUpTo(m.begin);
    if (!m.spoken.isEmpty()) tokens.push_back({SpeechToken::Kind::Word, m.spoken, m.latin, 0});
    emitMarksUpTo(m.end);
  }
  // Reaches marks behind trailing blanks, and those of a text that gave no morphemes.
  emitMarksUpTo(plain.size());
  return tokens;
}

}  // namespace speechengine
