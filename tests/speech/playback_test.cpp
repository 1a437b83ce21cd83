// Speaking, stopping, pausing and resuming against the recording fake.
#include <gtest/gtest.h>

#include <functional>

#include "speech_rig.h"

namespace {

using Log = std::vector<std::string>;

// The tests compare these texts whole with what RecordingMessenger captured, so the "\r\n" inside
// the first one is part of the expectation.
const QString kNothingToRead = U("読み上げ用の文章が読みこまれていないか、\r\nまたは、読み上げが終了しています。");
const QString kNoCharacter = U("キャラクタがロードされていません。");
const QString kNoVoiceMode = U("TTSModeID をセットできませんでした。");

// "w1 w2 ... wN"
QString Words(int count) {
  // Word wN lies between bookmarks N-1 and N once the text is marked, so after Reach(7) speech has
  // got past w7 and w8 comes next.
  QStringList words;
  for (int i = 1; i <= count; ++i) words << QStringLiteral("w%1").arg(i);
  return words.join(u' ');
}

std::string SpeakEntry(const QString& text) { return "Speak:" + text.toStdString(); }

// Speak selects the voice, then makes two requests: the speed and pitch tags alone, and then the
// lead pause, the same tags and the marked text. The log is compared as a whole, so an extra,
// missing or reordered call fails here.
TEST(Speak, SendsModeSettingsAndFullTextInOrder) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, U("This is a pen."));
  EXPECT_EQ(rig.Log(), (Log{"SetTTSModeID:{EN-0001}", SpeakEntry(kEnglishTags),
                            SpeakEntry(kLeadPause + kEnglishTags +
                                       U(R"(\Mrk=0\This\Mrk=1\is\Mrk=2\a\Mrk=3\pen.\Mrk=4\\Mrk=10000\)"))}));
  // Speed and Pitch hold the values of the language last spoken. Speak fills them from the English
  // pair here, and ResumeSpeaking later builds its tags from them.
  EXPECT_EQ(rig.speech->Speed, 120);
  EXPECT_EQ(rig.speech->Pitch, 130);
  EXPECT_TRUE(rig.messenger.Messages.empty());
}

TEST(Speak, JapaneseUsesTheJapaneseValuesAndVoice) {
  SpeechRig rig;
  rig.Start();
  // One character gives bookmark 0 before it and bookmark 1 after it, followed by the closing
  // 10000.
  rig.Say(false, U("あ"));
  EXPECT_EQ(rig.Log(), (Log{"SetTTSModeID:{JA-0001}", SpeakEntry(kJapaneseTags),
                            SpeakEntry(kLeadPause + kJapaneseTags + U(R"(\Mrk=0\あ\Mrk=1\\Mrk=10000\)"))}));
  EXPECT_EQ(rig.speech->Speed, 200);
  EXPECT_EQ(rig.speech->Pitch, 100);
}

TEST(Speak, ShowsAHiddenCharacterFirst) {
  SpeechRig rig;
  rig.Start(true, false);
  ASSERT_FALSE(rig.Character()->IsVisible);
  rig.Say(true, U("Hi."));
  // The four entries are the show, the mode, the tags-only request and the full text. Asserting
  // the size first keeps the indexing below within bounds.
  ASSERT_EQ(rig.Log().size(), 4u);
  EXPECT_EQ(rig.Log()[0], "Show:animated");
  EXPECT_EQ(rig.Log()[1], "SetTTSModeID:{EN-0001}");
  EXPECT_TRUE(rig.Character()->IsVisible);
}

// A second Speak does not cancel the first: its requests are appended and no stop is sent.
TEST(Speak, QueuesBehindSpeechUnderWay) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, U("One."));
  rig.Say(true, U("Two."));
  // Two Speak calls make two requests apiece, so the marked texts sit at indexes 1 and 3, behind
  // their tags-only requests at 0 and 2.
  ASSERT_EQ(rig.Spoken().size(), 4);
  EXPECT_TRUE(rig.Spoken()[1].endsWith(U(R"(\Mrk=0\One.\Mrk=1\\Mrk=10000\)")));
  EXPECT_TRUE(rig.Spoken()[3].endsWith(U(R"(\Mrk=0\Two.\Mrk=1\\Mrk=10000\)")));
  // rfind with start position 0 can match at the beginning of the entry alone, which makes it a
  // prefix test.
  for (const auto& entry : rig.Log()) EXPECT_EQ(entry.rfind("StopAll", 0), std::string::npos) << entry;
}

// Each failure: one error message, nothing sent, the text and progress as they were.
TEST(Speak, ThreeMessages) {
  struct Case {
    const char* name;
    std::function<void(SpeechRig&)> arrange;  // runs after a first text was spoken up to bookmark 3
    QString message;
  };
  // The second and third rows split a new text after the first was spoken, so Pieces is not empty
  // and the message must come from the missing character or voice. The first row empties Pieces by
  // splitting an empty string.
  const std::vector<Case> cases = {
      {"nothing to read", [](SpeechRig& rig) { rig.speech->SplitText(QString()); }, kNothingToRead},
      {"no character",
       [](SpeechRig& rig) {
         rig.speech->UnloadCharacter();
         rig.speech->SplitText(U("Second text."));
       },
       kNoCharacter},
      {"no voice mode",
       [](SpeechRig& rig) {
         rig.speech->EnglishVoice = "Nobody";
         rig.speech->SplitText(U("Second text."));
       },
       kNoVoiceMode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    rig.Start();
    rig.Say(true, Words(5));
    rig.Reach(3);
    c.arrange(rig);
    // The snapshot is taken after arrange, because SplitText itself replaces Pieces. MarkedText
    // still belongs to the first text at this point, and a failed Speak must leave it that way.
    const std::vector<std::string> pieces = rig.speech->Pieces;
    const std::string marked = rig.speech->MarkedText;
    rig.controls.State.ClearLog();

    rig.speech->IsEnglish = true;
    // Speak is called directly: Say would split a text again and overwrite the state that arrange
    // has just set up.
    rig.speech->Speak();

    ASSERT_EQ(rig.messenger.Messages.size(), 1u);
    EXPECT_EQ(rig.messenger.Messages[0].Icon, MsgIcon::Error);
    EXPECT_EQ(rig.messenger.Messages[0].Text, c.message);
    EXPECT_TRUE(rig.Spoken().isEmpty());
    EXPECT_EQ(rig.speech->Pieces, pieces);
    EXPECT_EQ(rig.speech->MarkedText, marked);
    EXPECT_EQ(rig.speech->LastBookmark, 3);
  }
}

// The voice lookup fails after the character has been shown and Speed and Pitch have been
// switched, and those earlier steps are not undone. A caller that sees the error message may
// therefore find both changed.
TEST(Speak, UnknownVoiceStillShowsTheCharacterAndSwitchesSpeedAndPitch) {
  SpeechRig rig;
  rig.Start(true, false);
  rig.speech->JapaneseVoice = "Nobody";
  rig.Say(false, U("あ"));
  EXPECT_EQ(rig.Log(), (Log{"Show:animated"}));
  EXPECT_EQ(rig.speech->Speed, 200);
  EXPECT_EQ(rig.speech->Pitch, 100);
  ASSERT_EQ(rig.messenger.Messages.size(), 1u);
  EXPECT_EQ(rig.messenger.Messages[0].Text, kNoVoiceMode);
}

// The voice name must equal a mode's name exactly, including case. With "Peter" at indexes 0 and 2
// the later one wins, giving P-3, while Mary at index 3 does not count. The language number takes
// no part: "Brit" is accepted as an English voice with 2057.
TEST(Speak, VoiceSelection) {
  struct Case {
    const char* name;
    std::vector<fakespeech::VoiceMode> modes;
    const char* voice;
    const char* modeId;  // nullptr: no mode matches
  };
  const std::vector<Case> cases = {
      {"highest of two equal names",
       {{"Peter", 1033, "P-1"}, {"Naoko", 1041, "N-1"}, {"Peter", 1033, "P-3"}, {"Mary", 1033, "M-4"}},
       "Peter",
       "P-3"},
      {"case sensitive", {{"Peter", 1033, "P-1"}, {"peter", 1033, "p-2"}}, "Peter", "P-1"},
      {"language not consulted", {{"Peter", 1033, "P-1"}, {"Brit", 2057, "B-2"}}, "Brit", "B-2"},
      {"exact, no prefix", {{"Peter2", 1033, "P-1"}}, "Peter", nullptr},
      {"no modes", {}, "Peter", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    // This replaces the two modes that the rig's constructor installs, so a row sees its own list
    // and nothing else.
    rig.controls.State.Modes = c.modes;
    rig.Start();
    rig.speech->EnglishVoice = c.voice;
    rig.Say(true, U("Hi."));
    if (c.modeId != nullptr) {
      EXPECT_EQ(rig.Character()->TTSModeID, QStringLiteral("{%1}").arg(U(c.modeId)));
      EXPECT_EQ(rig.Spoken().size(), 2);
      EXPECT_TRUE(rig.messenger.Messages.empty());
    } else {
      // When no name matches, the mode ID stays empty and nothing is spoken, not even the
      // tags-only request.
      EXPECT_TRUE(rig.Character()->TTSModeID.isEmpty());
      EXPECT_TRUE(rig.Spoken().isEmpty());
      ASSERT_EQ(rig.messenger.Messages.size(), 1u);
      EXPECT_EQ(rig.messenger.Messages[0].Text, kNoVoiceMode);
    }
  }
}

// Stopping empties both Pieces and MarkedText, so neither Speak nor ResumeSpeaking has a text left
// to read. LastBookmark survives and carries over into the next text.
TEST(StopSpeaking, StopsTwiceAndForgetsTheText) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, Words(3));
  rig.Reach(2);
  rig.controls.State.ClearLog();
  rig.speech->StopSpeaking();
  EXPECT_EQ(rig.Log(), (Log{"StopAll:Speak", "StopAll:Speak"}));
  EXPECT_TRUE(rig.speech->Pieces.empty());
  EXPECT_TRUE(rig.speech->MarkedText.empty());
  EXPECT_EQ(rig.speech->LastBookmark, 2);
}

TEST(StopSpeaking, WithoutACharacterStillForgetsTheText) {
  SpeechRig rig;
  rig.Start(false);
  rig.speech->SplitText(U("Hi."));
  // MarkedText is set by hand because Speak fails before building it when no character is loaded.
  rig.speech->MarkedText = "x";
  rig.speech->StopSpeaking();
  EXPECT_TRUE(rig.Log().empty());
  EXPECT_TRUE(rig.speech->Pieces.empty());
  EXPECT_TRUE(rig.speech->MarkedText.empty());
}

// Pausing sends one stop where StopSpeaking sends two, and leaves the marked text and the last
// bookmark, from which ResumeSpeaking works out where to go on.
TEST(PauseSpeaking, StopsOnceAndKeepsEverything) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, Words(3));
  rig.Reach(2);
  const std::string marked = rig.speech->MarkedText;
  rig.controls.State.ClearLog();
  rig.speech->PauseSpeaking();
  EXPECT_EQ(rig.Log(), (Log{"StopAll:Speak"}));
  EXPECT_EQ(Wide(rig.speech->Pieces), Utf8List({"w1 w2 w3"}));
  EXPECT_EQ(rig.speech->MarkedText, marked);
  EXPECT_EQ(rig.speech->LastBookmark, 2);
}

// English resumes at LastBookmark minus the rewind amount: 7 - 2 = 5, so the text is cut to begin
// at bookmark 5, just before w6. When the result falls below zero, as in 3 - 5, speech restarts at
// bookmark 0. Japanese ignores the rewind, so 3 stays 3 even with a rewind of 5.
TEST(ResumeSpeaking, RestartsFromTheBookmark) {
  struct Case {
    const char* name;
    bool english;
    QString text;
    int rewind;
    int reached;
    int lastBookmarkAfter;
    const char* rest;
  };
  const QString ten = Words(10);
  const std::vector<Case> cases = {
      {"rewind 0 restarts after the last word", true, ten, 0, 7, 7,
       R"(\Mrk=7\w8\Mrk=8\w9\Mrk=9\w10\Mrk=10\\Mrk=10000\)"},
      {"rewind 2 after word 7 restarts with word 6", true, ten, 2, 7, 5,
       R"(\Mrk=5\w6\Mrk=6\w7\Mrk=7\w8\Mrk=8\w9\Mrk=9\w10\Mrk=10\\Mrk=10000\)"},
      {"rewind 5 after word 3 restarts from the beginning", true, Words(4), 5, 3, 0,
       R"(\Mrk=0\w1\Mrk=1\w2\Mrk=2\w3\Mrk=3\w4\Mrk=4\\Mrk=10000\)"},
      {"japanese resumes without rewind", false, U("あいうえお"), 5, 3, 3,
       R"(\Mrk=3\え\Mrk=4\お\Mrk=5\\Mrk=10000\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    // The rewind is put into the settings before Start, which runs ApplySpeechSettings.
    rig.settings.SetRewindAmount(c.rewind);
    rig.Start();
    rig.Say(c.english, c.text);
    rig.Reach(c.reached);
    rig.speech->PauseSpeaking();
    rig.controls.State.ClearLog();
    rig.speech->ResumeSpeaking();
    const QString tags = c.english ? kEnglishTags : kJapaneseTags;
    // A resume sends neither a voice mode nor a lead pause: just the tags, then the tags with the
    // remaining text.
    EXPECT_EQ(rig.Log(), (Log{SpeakEntry(tags), SpeakEntry(tags + U(c.rest))}));
    // The cut is stored back into MarkedText, so a later resume searches the shortened text.
    EXPECT_EQ(codepage::ToUnicode(rig.speech->MarkedText), U(c.rest));
    EXPECT_EQ(rig.speech->LastBookmark, c.lastBookmarkAfter);
  }
}

TEST(ResumeSpeaking, KeepsTheSpeedAndPitchOfTheTextBeingResumed) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, Words(3));
  rig.Reach(1);
  rig.speech->PauseSpeaking();
  // The new values wait for the next Speak. The resume still sends 120 and 130, which Speak had
  // copied into Speed and Pitch.
  rig.speech->EnglishSpeed = 90;
  rig.speech->EnglishPitch = 210;
  rig.controls.State.ClearLog();
  rig.speech->ResumeSpeaking();
  ASSERT_EQ(rig.Spoken().size(), 2);
  EXPECT_EQ(rig.Spoken()[0], kEnglishTags);
}

// Bookmark 10000 and StopSpeaking both empty MarkedText. The resume still makes its two requests,
// but the second has nothing after the tags, so the same entry appears twice.
TEST(ResumeSpeaking, SilentAfterTheEndOrAStop) {
  struct Case {
    const char* name;
    std::function<void(SpeechRig&)> end;
  };
  const std::vector<Case> cases = {
      {"end reached", [](SpeechRig& rig) { rig.controls.State.RaiseBookmark(10000); }},
      {"stopped", [](SpeechRig& rig) { rig.speech->StopSpeaking(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    rig.Start();
    rig.Say(true, Words(3));
    rig.Reach(3);
    c.end(rig);
    rig.controls.State.ClearLog();
    rig.speech->ResumeSpeaking();
    EXPECT_EQ(rig.Log(), (Log{SpeakEntry(kEnglishTags), SpeakEntry(kEnglishTags)}));
  }
}

TEST(ResumeSpeaking, NothingWithoutACharacter) {
  SpeechRig rig;
  rig.Start(false);
  rig.speech->MarkedText = "\\Mrk=0\\a\\Mrk=1\\\\Mrk=10000\\";
  rig.speech->ResumeSpeaking();
  EXPECT_TRUE(rig.Log().empty());
  EXPECT_EQ(rig.speech->MarkedText, "\\Mrk=0\\a\\Mrk=1\\\\Mrk=10000\\");
}

// No bookmark is raised between the two resumes, so the rewind is subtracted from an already
// reduced number: 7 becomes 5, then 3.
TEST(ResumeSpeaking, RepeatedResumeRewindsTheNumberAgain) {
  SpeechRig rig;
  rig.Start();  // rewind 2
  rig.Say(true, Words(10));
  rig.Reach(7);
  rig.speech->PauseSpeaking();
  rig.speech->ResumeSpeaking();
  rig.speech->PauseSpeaking();
  rig.speech->ResumeSpeaking();
  // The second search looks in the text the first resume already cut: bookmark 3 is
  // gone from it, so speech goes on from bookmark 5.
  EXPECT_EQ(rig.speech->LastBookmark, 3);
  EXPECT_EQ(rig.speech->MarkedText.rfind("\\Mrk=5\\w6", 0), 0u) << rig.speech->MarkedText;
}

// Neither StopSpeaking nor Speak resets LastBookmark, so the 4 reached in the first text decides
// where the second resumes. Five words contain bookmark 4 and go on with w5; three words do not,
// so the whole text is sent again.
TEST(ResumeSpeaking, LastBookmarkIsNotResetBetweenTexts) {
  struct Case {
    const char* name;
    int second;  // words of the second text
    const char* rest;
  };
  const std::vector<Case> cases = {
      {"number occurs in the new text", 5, R"(\Mrk=4\w5\Mrk=5\\Mrk=10000\)"},
      {"number missing: from the beginning", 3, R"(\Mrk=0\w1\Mrk=1\w2\Mrk=2\w3\Mrk=3\\Mrk=10000\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    rig.settings.SetRewindAmount(0);
    rig.Start();
    rig.Say(true, Words(10));
    rig.Reach(4);
    rig.speech->StopSpeaking();
    rig.Say(true, Words(c.second));
    EXPECT_EQ(rig.speech->LastBookmark, 4);
    // No bookmark of the second text is raised before this pause; otherwise its own progress would
    // replace the 4.
    rig.speech->PauseSpeaking();
    rig.controls.State.ClearLog();
    rig.speech->ResumeSpeaking();
    ASSERT_EQ(rig.Spoken().size(), 2);
    EXPECT_EQ(rig.Spoken()[1], kEnglishTags + U(c.rest));
  }
}

// Numbers are recorded without being checked against the text: 5000 is accepted although three
// characters only reach bookmark 3. At 10000 MarkedText is cleared but Pieces is kept, so Speak
// can read the text again from the start.
TEST(AgentBookmark, RecordsEveryNumberBut5001) {
  SpeechRig rig;
  rig.Start();
  rig.Say(false, U("あいう"));
  const std::string marked = rig.speech->MarkedText;
  for (int n : {0, 1, 2, 5000}) {
    rig.controls.State.RaiseBookmark(n);
    EXPECT_EQ(rig.speech->LastBookmark, n);
  }
  rig.controls.State.RaiseBookmark(5001);
  EXPECT_EQ(rig.speech->LastBookmark, 5000);
  rig.controls.State.RaiseBookmark(5002);
  EXPECT_EQ(rig.speech->LastBookmark, 5002);
  EXPECT_EQ(rig.speech->MarkedText, marked);
  rig.controls.State.RaiseBookmark(10000);
  EXPECT_EQ(rig.speech->LastBookmark, 10000);
  EXPECT_TRUE(rig.speech->MarkedText.empty());
  EXPECT_FALSE(rig.speech->Pieces.empty());
}

TEST(AgentBookmark, LongTextEndsAtItsMiddle10000) {
  SpeechRig rig;
  rig.settings.SetRewindAmount(0);
  rig.Start();
  // With 10005 words, word 10000 is followed by a bookmark 10000 of its own, ahead of the closing
  // one. The first 10000 to arrive clears MarkedText, so the resume below sends tags alone.
  rig.Say(true, Words(10005));
  rig.controls.State.RaiseBookmark(5000);
  rig.controls.State.RaiseBookmark(5001);
  EXPECT_EQ(rig.speech->LastBookmark, 5000);
  rig.controls.State.RaiseBookmark(9999);
  rig.controls.State.RaiseBookmark(10000);
  EXPECT_TRUE(rig.speech->MarkedText.empty());
  rig.speech->PauseSpeaking();
  rig.controls.State.ClearLog();
  rig.speech->ResumeSpeaking();
  EXPECT_EQ(rig.Log(), (Log{SpeakEntry(kEnglishTags), SpeakEntry(kEnglishTags)}));
}

// The five states of a text and what Speak and ResumeSpeaking do in each.
TEST(Playback, StateTable) {
  // Two flags tell most states apart: Pieces empty means no text, and Pieces filled with
  // MarkedText empty means prepared or finished. Speaking and paused have both filled and differ
  // in whether a stop was sent.
  struct Row {
    const char* state;
    std::function<void(SpeechRig&)> reach;
    bool piecesEmpty;
    bool markedEmpty;
    bool speakReadsFromStart;  // false: the nothing-to-read message
    const char* resumeTags;    // Speed and Pitch are set by Speak only
    const char* resumeRest;    // what follows the tags in the resume request
  };
  // Before the first Speak, Speed and Pitch are still 0, and a resume sends them as they are.
  const char* unset = R"(\Spd=0\\Pit=0\)";
  const char* english = R"(\Spd=120\\Pit=130\)";
  const char* full = R"(\Mrk=0\w1\Mrk=1\w2\Mrk=2\w3\Mrk=3\\Mrk=10000\)";
  const std::vector<Row> rows = {
      {"no text at start", [](SpeechRig&) {}, true, true, false, unset, ""},
      {"no text after stop",
       [](SpeechRig& rig) {
         rig.Say(true, Words(3));
         rig.Reach(1);
         rig.speech->StopSpeaking();
       },
       true, true, false, english, ""},
      {"no text after an empty text", [](SpeechRig& rig) { rig.speech->SplitText(QString()); }, true, true, false,
       unset, ""},
      {"prepared", [](SpeechRig& rig) { rig.speech->SplitText(Words(3)); }, false, true, true, unset, ""},
      {"speaking",
       [](SpeechRig& rig) {
         rig.Say(true, Words(3));
         rig.Reach(1);
       },
       false, false, true, english, R"(\Mrk=1\w2\Mrk=2\w3\Mrk=3\\Mrk=10000\)"},
      {"paused",
       [](SpeechRig& rig) {
         rig.Say(true, Words(3));
         rig.Reach(2);
         rig.speech->PauseSpeaking();
       },
       false, false, true, english, R"(\Mrk=2\w3\Mrk=3\\Mrk=10000\)"},
      {"finished",
       [](SpeechRig& rig) {
         rig.Say(true, Words(3));
         rig.Reach(3);
         rig.controls.State.RaiseBookmark(10000);
       },
       false, true, true, english, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    // Both actions change the state under test, so each gets a fresh rig brought to that state
    // again.
    for (bool speak : {true, false}) {
      SpeechRig rig;
      rig.settings.SetRewindAmount(0);
      rig.Start();
      // The rows that do not go through Say leave the language unset, and the expected texts are
      // marked word by word with English tags.
      rig.speech->IsEnglish = true;
      row.reach(rig);
      EXPECT_EQ(rig.speech->Pieces.empty(), row.piecesEmpty);
      EXPECT_EQ(rig.speech->MarkedText.empty(), row.markedEmpty);
      rig.controls.State.ClearLog();
      if (speak) {
        rig.speech->Speak();
        if (row.speakReadsFromStart) {
          ASSERT_EQ(rig.Spoken().size(), 2);
          // Speak starts at bookmark 0 whatever progress was made, so the speaking and paused rows
          // expect the full text as well.
          EXPECT_EQ(rig.Spoken()[1], kLeadPause + kEnglishTags + U(full));
          EXPECT_TRUE(rig.messenger.Messages.empty());
        } else {
          EXPECT_TRUE(rig.Spoken().isEmpty());
          ASSERT_EQ(rig.messenger.Messages.size(), 1u);
          EXPECT_EQ(rig.messenger.Messages[0].Text, kNothingToRead);
        }
      } else {
        rig.speech->ResumeSpeaking();
        const QString tags = U(row.resumeTags);
        EXPECT_EQ(rig.Log(), (Log{SpeakEntry(tags), SpeakEntry(tags + U(row.resumeRest))}));
      }
    }
  }
}

}  // namespace
