/*
 * Turns a speech request and the window's state into a plan, without speaking or changing anything
 * itself. Code page 932 texts are converted to Unicode on the way, and a plan without Speak says
 * nothing.
 */
#include "speech/speechrequests.h"

#include "shared/codepage.h"

namespace {

TSpoken Japanese(const TSpeechState& s) { return {false, s.Japanese}; }
TSpoken English(const TSpeechState& s) { return {true, codepage::ToUnicode(s.English)}; }

}  // namespace

TSpeechPlan PlanSpeech(TSpeechRequest request, const TSpeechState& s) {
  TSpeechPlan plan;
  if (!s.HasSpeech) {
    // Only a Current request with a read mode set reports the missing engine; other requests get
    // an empty plan.
    plan.ShowUnavailable = request == TSpeechRequest::Current && s.Mode != TReadMode::None;
    return plan;
  }
  switch (request) {
    case TSpeechRequest::Current:
      // Set before the mode is looked at, so with mode None on the Write page the request still
      // silences running speech.
      plan.StopFirst = true;
      if (!s.WritePage) {
        // Outside the Write page the text is read as English whatever the mode.
        plan.Speak = TSpoken{true, codepage::ToUnicode(s.ReadText)};
      } else if (s.Mode == TReadMode::Japanese && !s.Japanese.isEmpty()) {
        plan.Speak = Japanese(s);
      } else if (s.Mode != TReadMode::None) {
        // English, or Japanese with an empty Japanese line.
        plan.Speak = English(s);
      }
      break;
    case TSpeechRequest::JapaneseLine:
    case TSpeechRequest::EnglishLine:
      // The lines ignore the read mode and queue behind what is spoken.
      plan.FlushWaiting = s.ReadAfterWaiting;
      plan.Speak = request == TSpeechRequest::JapaneseLine ? Japanese(s) : English(s);
      break;
    case TSpeechRequest::JapaneseSample:
      plan.LoadCharacter = true;
      plan.Speak = TSpoken{false, QStringLiteral("これはペンです。")};
      break;
    case TSpeechRequest::EnglishSample:
      plan.LoadCharacter = true;
      plan.Speak = TSpoken{true, QStringLiteral("This is a pen.")};
      break;
  }
  return plan;
}
