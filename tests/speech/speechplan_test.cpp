// What each read request of the main window speaks, given its state.
#include <gtest/gtest.h>

#include "speech/speechrequests.h"

namespace {

// Runs PlanSpeech on hand-built states and compares the returned plan with the expected one field
// by field. Drill gives a state with speech available and both sentences filled; the other state
// builders start from it and change a single field, so a differing result comes from that field.
// Plan and Unavailable build the expected side. The table test joins a request, a state and a plan
// per row, and a last test checks the text conversion alone.
TSpeechState Drill(TReadMode mode, QString japanese = QStringLiteral("犬です。"), std::string english = "A dog.") {
  TSpeechState s;
  s.HasSpeech = true;
  s.Mode = mode;
  s.Japanese = std::move(japanese);
  s.English = std::move(english);
  s.ReadText = "Listen text.";
  return s;
}

TSpeechPlan Plan(bool stop, std::optional<TSpoken> speak, bool flush = false, bool load = false) {
  TSpeechPlan p;
  p.StopFirst = stop;
  p.Speak = std::move(speak);
  p.FlushWaiting = flush;
  p.LoadCharacter = load;
  return p;
}

// The first member is the English flag. The texts repeat Drill's default arguments, so a change
// there must be made here too.
const TSpoken kJapanese{false, QStringLiteral("犬です。")};
const TSpoken kEnglish{true, QStringLiteral("A dog.")};

struct Row {
  const char* name;
  TSpeechRequest request;
  TSpeechState state;
  TSpeechPlan expected;
};

TSpeechState ListenPage(TReadMode mode) {
  TSpeechState s = Drill(mode);
  s.WritePage = false;
  return s;
}
// With ReadAfterWaiting set, a line is expected to flush the waiting sentence first and still not
// stop anything: Plan(false, kEnglish, true).
TSpeechState Waiting(TReadMode mode) {
  TSpeechState s = Drill(mode);
  s.ReadAfterWaiting = true;
  return s;
}
// The sentences stay filled, so silence in these rows comes from HasSpeech and not from a missing
// text.
TSpeechState NoSpeech(TReadMode mode) {
  TSpeechState s = Drill(mode);
  s.HasSpeech = false;
  return s;
}
TSpeechPlan Unavailable() {
  TSpeechPlan p;
  p.ShowUnavailable = true;
  return p;
}

TEST(PlanSpeech, EveryRequestInEveryState) {
  // Current stops first even when nothing follows, as in mode None. Without speech that same mode
  // gives an empty plan, while English mode gives the notice.
  const Row rows[] = {
      {"current_japanese_mode_reads_japanese", TSpeechRequest::Current, Drill(TReadMode::Japanese), Plan(true, kJapanese)},
      {"current_english_mode_reads_english", TSpeechRequest::Current, Drill(TReadMode::English), Plan(true, kEnglish)},
      {"current_japanese_mode_empty_line_reads_english", TSpeechRequest::Current,
       Drill(TReadMode::Japanese, QString()), Plan(true, kEnglish)},
      {"current_read_none_only_stops", TSpeechRequest::Current, Drill(TReadMode::None), Plan(true, std::nullopt)},
      {"current_listen_page_reads_the_text_in_english_whatever_the_mode", TSpeechRequest::Current,
       ListenPage(TReadMode::None), Plan(true, TSpoken{true, QStringLiteral("Listen text.")})},
      {"current_without_speech_tells_the_learner", TSpeechRequest::Current, NoSpeech(TReadMode::English),
       Unavailable()},
      {"current_without_speech_in_read_none_is_silent", TSpeechRequest::Current, NoSpeech(TReadMode::None),
       TSpeechPlan{}},
      {"japanese_line_ignores_the_mode_and_does_not_stop", TSpeechRequest::JapaneseLine, Drill(TReadMode::None),
       Plan(false, kJapanese)},
      {"english_line_ignores_the_mode_and_does_not_stop", TSpeechRequest::EnglishLine, Drill(TReadMode::Japanese),
       Plan(false, kEnglish)},
      {"a_line_queues_behind_the_waiting_sentence", TSpeechRequest::EnglishLine, Waiting(TReadMode::English),
       Plan(false, kEnglish, true)},
      {"a_line_without_speech_does_nothing", TSpeechRequest::JapaneseLine, NoSpeech(TReadMode::English),
       TSpeechPlan{}},
      {"japanese_sample_loads_the_character", TSpeechRequest::JapaneseSample, Drill(TReadMode::None),
       Plan(false, TSpoken{false, QStringLiteral("これはペンです。")}, false, true)},
      {"english_sample_does_not_stop_what_is_spoken", TSpeechRequest::EnglishSample, Drill(TReadMode::Japanese),
       Plan(false, TSpoken{true, QStringLiteral("This is a pen.")}, false, true)},
      {"sample_without_speech_does_nothing", TSpeechRequest::EnglishSample, NoSpeech(TReadMode::English),
       TSpeechPlan{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TSpeechPlan got = PlanSpeech(row.request, row.state);
    EXPECT_EQ(got.ShowUnavailable, row.expected.ShowUnavailable);
    EXPECT_EQ(got.FlushWaiting, row.expected.FlushWaiting);
    EXPECT_EQ(got.StopFirst, row.expected.StopFirst);
    EXPECT_EQ(got.LoadCharacter, row.expected.LoadCharacter);
    // Has to be an ASSERT: the block below reads both optionals after testing just one. A failure
    // here also ends the test, so the rows after it do not run.
    ASSERT_EQ(got.Speak.has_value(), row.expected.Speak.has_value());
    if (got.Speak) {
      EXPECT_EQ(got.Speak->English, row.expected.Speak->English);
      EXPECT_EQ(got.Speak->Text.toStdString(), row.expected.Speak->Text.toStdString());
    }
  }
}

// The English line is bytes of code page 932 and reaches speech converted.
TEST(PlanSpeech, TheEnglishLineIsConvertedFromItsBytes) {
  // English mode reads the English line, so the empty Japanese text plays no part. The two bytes
  // 82 A0 must come out as one character.
  TSpeechState s = Drill(TReadMode::English, QString(), "caf\x82\xa0");  // a hiragana "a" at the end
  const TSpeechPlan plan = PlanSpeech(TSpeechRequest::Current, s);
  ASSERT_TRUE(plan.Speak);
  EXPECT_EQ(plan.Speak->Text, QStringLiteral("cafあ"));
}

}  // namespace
