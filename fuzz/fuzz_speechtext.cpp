// Speech preparation: the text splitter, the joined pieces and the marked text of
// any text, and the tag parser on any tagged text. The marked text the program
// builds parses into its own bookmarks, from 0 up to 10000 in rising order: a
// learner's text never adds a tag of its own.

#include <memory>

#include "fuzzsupport.h"
#include "platform/speechengine/taggedtext.h"
#include "shared/codepage.h"
#include "speech/controls.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"

namespace {
class TNoControls : public ISpeechControlFactory {
 public:
  std::unique_ptr<IAgentControl> CreateAgent(QObject*) override { return nullptr; }
  std::unique_ptr<ITextToSpeechControl> CreateTextToSpeech(QObject*) override { return nullptr; }
};
class TQuietMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon, const QString&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  if (size == 0) return 0;
  const bool english = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // The tag parser on the input as UTF-8 text: every text run is spoken, so none is empty.
  for (const speechengine::TagItem& item : speechengine::ParseTaggedText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))))
    FUZZ_CHECK(item.kind != speechengine::TagItem::Kind::Text || !item.text.isEmpty());

  TNoControls controls;
  TQuietMessenger messenger;
  TSettings settings;
  TAgentClass speech(controls, messenger, settings);
  speech.IsEnglish = english;
  // A piece may be empty (an ideographic space alone gives one).
  speech.SplitText(codepage::ToUnicode(bytes));
  const std::string joined = speech.JoinPieces();
  speech.BuildMarkedText(english, joined);

  int last = -1;
  for (const speechengine::TagItem& item : speechengine::ParseTaggedText(codepage::ToUnicode(speech.MarkedText))) {
    if (item.kind == speechengine::TagItem::Kind::Text) continue;
    FUZZ_CHECK(item.kind == speechengine::TagItem::Kind::Mark);
    FUZZ_CHECK(item.value > last);
    last = item.value;
  }
  FUZZ_CHECK(last == 10000);
  (void)speech.FullTextUtterance();
  (void)speech.RestOfTextUtterance();
  return 0;
}
