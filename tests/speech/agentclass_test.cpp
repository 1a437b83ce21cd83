// Creation and destruction of the wrapper, the character, the voice lists and the
// main window's set-up of speech.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "speech_rig.h"

namespace {

using Log = std::vector<std::string>;

// The control calls of one complete load, in order. The character is placed before the last entry
// shows it, so it does not appear elsewhere first. Tests of a hidden load swap only that last
// entry, which must therefore stay the visibility call.
const Log kLoadShown = {"Load:MyChara:/chars/kuma.png", "Character:MyChara", "SetTop:40", "SetLeft:60",
                        "SetBalloonStyle:0", "Show:animated"};
// Unloading stops speech and hides the character before the control drops it.
const Log kUnload = {"StopAll:", "Hide:animated", "Unload:MyChara"};

TEST(AgentClassCreate, CreatesBothControlsWithTheFormAsOwner) {
  SpeechRig rig;
  EXPECT_TRUE(rig.speech->AgentClassCreate(&rig.form));
  EXPECT_EQ(rig.Log(), (Log{"CreateAgent", "CreateTextToSpeech"}));
  EXPECT_EQ(rig.controls.State.AgentOwner, &rig.form);
  EXPECT_EQ(rig.controls.State.TextToSpeechOwner, &rig.form);
  EXPECT_NE(rig.speech->Agent, nullptr);
  EXPECT_NE(rig.speech->TextToSpeech, nullptr);
  EXPECT_EQ(rig.speech->Character, nullptr);
  EXPECT_TRUE(rig.messenger.Messages.empty());
}

TEST(AgentClassCreate, FailureShowsItsMessageOnce) {
  for (bool agentFails : {true, false}) {
    SCOPED_TRACE(agentFails ? "agent" : "text to speech");
    SpeechRig rig;
    // The flags are opposites, so just one control fails per round, and they must be set before
    // AgentClassCreate asks for the controls.
    rig.controls.State.FailAgent = agentFails;
    rig.controls.State.FailTextToSpeech = !agentFails;
    EXPECT_FALSE(rig.speech->AgentClassCreate(&rig.form));
    ASSERT_EQ(rig.messenger.Messages.size(), 1u);
    EXPECT_EQ(rig.messenger.Messages[0].Icon, MsgIcon::Error);
    // The first line as ever, the control's own reason below it.
    EXPECT_EQ(rig.messenger.Messages[0].Text,
              agentFails ? QStringLiteral("AgentClassCreate\r\nthe Agent control is not installed")
                         : QStringLiteral("AgentClassCreate\r\nthe text-to-speech control is not installed"));
    EXPECT_EQ(rig.speech->TextToSpeech, nullptr);
  }
}

TEST(ListVoices, SortsModesByLanguageInModeOrder) {
  struct Case {
    const char* name;
    std::vector<fakespeech::VoiceMode> modes;
    std::vector<std::string> japanese;
    std::vector<std::string> english;
  };
  // 1041 goes to the Japanese list and 1033 to the English one; 2057 goes to neither, so in the
  // first row Brit drops out and Peter and Mary close up in mode order.
  const std::vector<Case> cases = {
      {"british voice in neither list",
       {{"Naoko", 1041, "1"}, {"Peter", 1033, "2"}, {"Brit", 2057, "3"}, {"Mary", 1033, "4"}, {"Kei", 1041, "5"}},
       {"Naoko", "Kei"},
       {"Peter", "Mary"}},
      {"no japanese voice", {{"Peter", 1033, "1"}, {"Brit", 2057, "2"}}, {}, {"Peter"}},
      {"no modes", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    // The lists are filled while the controls are created, so the modes have to be in place first.
    rig.controls.State.Modes = c.modes;
    ASSERT_TRUE(rig.speech->AgentClassCreate(&rig.form));
    EXPECT_EQ(rig.speech->JapaneseVoices, c.japanese);
    EXPECT_EQ(rig.speech->EnglishVoices, c.english);
  }
}

TEST(ListVoices, NamesAreCodePage932) {
  SpeechRig rig;
  rig.controls.State.Modes = {{U("ハル"), 1041, "1"}};
  ASSERT_TRUE(rig.speech->AgentClassCreate(&rig.form));
  EXPECT_EQ(rig.speech->JapaneseVoices, (std::vector<std::string>{"\x83\x6E\x83\x8B"}));
}

TEST(ListVoices, NoJapaneseVoiceStillSpeaksEnglish) {
  SpeechRig rig;
  rig.controls.State.Modes = {{"Peter", 1033, "EN-0001"}};
  rig.Start();
  rig.Say(true, U("Hi."));
  EXPECT_EQ(rig.Spoken().size(), 2);
  // An empty Japanese list is not an error: nothing is reported and the English text is still
  // spoken.
  EXPECT_TRUE(rig.messenger.Messages.empty());
}

TEST(LoadCharacter, LoadsPlacesAndShows) {
  for (bool show : {true, false}) {
    SCOPED_TRACE(show);
    SpeechRig rig;
    // Start(false) loads no character and leaves the log empty, so the log below is that of the
    // load alone.
    rig.Start(false);
    EXPECT_TRUE(rig.speech->LoadCharacter(show));
    Log expected = kLoadShown;
    expected.back() = show ? "Show:animated" : "Hide:animated";
    EXPECT_EQ(rig.Log(), expected);
    ASSERT_NE(rig.Character(), nullptr);
    EXPECT_EQ(rig.speech->Character.get(), rig.Character());
    EXPECT_EQ(rig.Character()->IsVisible, show);
    EXPECT_EQ(rig.Character()->BalloonStyle, 0);
  }
}

TEST(LoadCharacter, PositionIsTheLow16BitsOfTheSettings) {
  struct Case {
    std::int32_t top, left;
    std::int16_t wantTop, wantLeft;
  };
  // Only 16 bits reach the character, read as signed: 0x12345 loses its top digit and gives
  // 0x2345, 0xFFFF gives -1, 70000 - 65536 = 4464, and 32768 turns into -32768.
  const std::vector<Case> cases = {
      {0x12345, 0xFFFF, 0x2345, -1},
      {-5, 70000, -5, 4464},
      {0, 32768, 0, -32768},
  };
  for (const auto& c : cases) {
    SpeechRig rig;
    rig.settings.SetCharacterTop(c.top);
    rig.settings.SetCharacterLeft(c.left);
    rig.Start();
    EXPECT_EQ(rig.Character()->Top, c.wantTop) << c.top;
    EXPECT_EQ(rig.Character()->Left, c.wantLeft) << c.left;
  }
}

TEST(LoadCharacter, TwiceLeavesExactlyOneCharacter) {
  SpeechRig rig;
  rig.Start();
  // Holding the old character keeps its address from being used again, so the last check can tell
  // two objects apart by their pointers.
  std::shared_ptr<IAgentCharacter> first = rig.speech->Character;
  EXPECT_TRUE(rig.speech->LoadCharacter(true));
  // Both loads use the same identifier, and the old character is unloaded before the new one is
  // asked for.
  Log expected = kUnload;
  expected.insert(expected.end(), kLoadShown.begin(), kLoadShown.end());
  EXPECT_EQ(rig.Log(), expected);
  EXPECT_EQ(rig.controls.State.Loaded.size(), 1u);
  EXPECT_EQ(rig.controls.State.Loaded.count(kCharacterId), 1u);
  EXPECT_NE(rig.speech->Character, first);
}

TEST(LoadCharacter, UsesTheCharacterFileOfTheWrapper) {
  SpeechRig rig;
  rig.Start(false);
  // The wrapper keeps the path in code page 932, and the control must receive it converted, as the
  // check on File shows.
  rig.speech->CharacterFile = "/chars/\x83\x6E\x83\x8B.gif";  // ハル
  rig.speech->LoadCharacter(false);
  EXPECT_EQ(rig.Character()->File, U("/chars/ハル.gif"));
  rig.speech->CharacterFile.clear();
  rig.speech->LoadCharacter(false);
  // A load makes six calls and Load is the first, so counting six back from the end finds the
  // latest one, past the unload of the character before it. An empty path is passed on as it is.
  EXPECT_EQ(rig.Log()[rig.Log().size() - 6], "Load:MyChara:");
}

TEST(LoadCharacter, ErrorsReachTheCallerAndLeaveNoCharacter) {
  SpeechRig rig;
  rig.Start(false);
  rig.controls.State.FailCalls = {"Load"};
  // A failing load throws instead of showing a message; the caller has to handle it, and finds
  // Character null.
  EXPECT_THROW(rig.speech->LoadCharacter(true), ControlError);
  EXPECT_EQ(rig.speech->Character, nullptr);
  EXPECT_TRUE(rig.messenger.Messages.empty());
}

TEST(UnloadCharacter, StopsHidesUnloads) {
  SpeechRig rig;
  rig.Start();
  rig.speech->UnloadCharacter();
  EXPECT_EQ(rig.Log(), kUnload);
  EXPECT_EQ(rig.speech->Character, nullptr);
  EXPECT_TRUE(rig.controls.State.Loaded.empty());
  rig.controls.State.ClearLog();
  // Without a character these three calls do nothing and reach no control, so callers need not
  // check first.
  rig.speech->UnloadCharacter();
  rig.speech->ShowCharacter(true);
  rig.speech->HideBalloon();
  EXPECT_TRUE(rig.Log().empty());
}

TEST(ShowCharacter, ShowsOrHidesAnimated) {
  SpeechRig rig;
  rig.Start();
  rig.speech->ShowCharacter(false);
  rig.speech->ShowCharacter(true);
  EXPECT_EQ(rig.Log(), (Log{"Hide:animated", "Show:animated"}));
}

TEST(AgentMove, StoresThePositionForTheNextLoad) {
  SpeechRig rig;
  rig.Start();
  // The event gives left before top, while a load sets top before left; unequal numbers would show
  // a mix-up.
  rig.controls.State.RaiseMove(QStringLiteral("MyChara"), -3, 200);
  EXPECT_EQ(rig.settings.CharacterLeft(), -3);
  EXPECT_EQ(rig.settings.CharacterTop(), 200);
  // The identifier makes no difference: a move reported under another name is stored as well.
  rig.controls.State.RaiseMove(QStringLiteral("Other"), 1024, -32768, 1);
  EXPECT_EQ(rig.settings.CharacterLeft(), 1024);
  EXPECT_EQ(rig.settings.CharacterTop(), -32768);
  rig.controls.State.ClearLog();
  rig.speech->LoadCharacter(true);
  EXPECT_EQ(rig.Character()->Top, -32768);
  EXPECT_EQ(rig.Character()->Left, 1024);
}

TEST(AgentClassFree, UnloadsThenFreesInOrder) {
  SpeechRig rig;
  rig.Start();
  rig.speech->SplitText(U("Hi."));
  rig.speech->AgentClassFree();
  Log expected = kUnload;
  // The character is unloaded through the agent control, so that has to happen while the control
  // still exists.
  expected.insert(expected.end(), {"DestroyAgent", "DestroyTextToSpeech"});
  EXPECT_EQ(rig.Log(), expected);
  EXPECT_EQ(rig.speech->Agent, nullptr);
  EXPECT_EQ(rig.speech->TextToSpeech, nullptr);
  EXPECT_EQ(rig.speech->Character, nullptr);
  EXPECT_TRUE(rig.speech->Pieces.empty());
  EXPECT_TRUE(rig.speech->JapaneseVoices.empty());
  EXPECT_TRUE(rig.speech->EnglishVoices.empty());
  rig.controls.State.ClearLog();
  // Freeing twice and then destroying the wrapper must not touch the controls again.
  rig.speech->AgentClassFree();
  rig.speech.reset();
  EXPECT_TRUE(rig.Log().empty());
}

TEST(AgentClassFree, DestroyingTheWrapperReleasesTheCharacter) {
  SpeechRig rig;
  rig.Start();
  // The destructor makes the same calls in the same order as AgentClassFree, so an owner may drop
  // the pointer without calling that first.
  rig.speech.reset();
  Log expected = kUnload;
  expected.insert(expected.end(), {"DestroyAgent", "DestroyTextToSpeech"});
  EXPECT_EQ(rig.Log(), expected);
}

TEST(ApplySpeechSettings, CopiesTheSpeechFields) {
  SpeechRig rig;
  rig.settings.SetCharacterFile("/c/x.png");
  rig.settings.SetJpSpeed(11);
  rig.settings.SetEnSpeed(12);
  rig.settings.SetJpPitch(13);
  rig.settings.SetEnPitch(14);
  rig.settings.SetLeadPause(15);
  rig.settings.SetRewindAmount(16);
  rig.settings.SetJpVoiceName(" \tNaoko \r\n");
  rig.settings.SetEnVoiceName("  Pe ter ");
  ApplySpeechSettings(rig.speech.get());
  const TAgentClass& s = *rig.speech;
  EXPECT_EQ(s.CharacterFile, "/c/x.png");
  EXPECT_EQ(s.JapaneseSpeed, 11);
  EXPECT_EQ(s.EnglishSpeed, 12);
  EXPECT_EQ(s.JapanesePitch, 13);
  EXPECT_EQ(s.EnglishPitch, 14);
  EXPECT_EQ(s.LeadPause, 15);
  EXPECT_EQ(s.RewindAmount, 16);
  EXPECT_EQ(s.JapaneseVoice, "Naoko");
  // Trimming takes only the ends; the blank inside the name stays.
  EXPECT_EQ(s.EnglishVoice, "Pe ter");
  // Speed and Pitch are still 0: the values for each language do not go into them here.
  EXPECT_EQ(s.Speed, 0);
  EXPECT_EQ(s.Pitch, 0);
}

TEST(CreateSpeechEngine, SetsUpWrapperAndCharacter) {
  struct Case {
    TReadMode readMode;
    bool shown;
  };
  // Only TReadMode::None leaves the character hidden; it is loaded and placed all the same.
  for (const Case c : {Case{TReadMode::Japanese, true}, Case{TReadMode::English, true}, Case{TReadMode::None, false}}) {
    SCOPED_TRACE(static_cast<int>(c.readMode));
    SpeechRig rig;
    // The rig's own wrapper goes first, so the log and the events below belong to the new one
    // alone.
    rig.speech.reset();
    rig.controls.State.ClearLog();
    rig.settings.SetReadMode(c.readMode);
    rig.settings.SetEnVoiceName(" Peter ");
    std::unique_ptr<TAgentClass> speech = CreateSpeechEngine(&rig.form, rig.controls, rig.messenger, rig.settings);
    ASSERT_NE(speech, nullptr);
    Log expected = {"CreateAgent", "CreateTextToSpeech"};
    expected.insert(expected.end(), kLoadShown.begin(), kLoadShown.end());
    expected.back() = c.shown ? "Show:animated" : "Hide:animated";
    EXPECT_EQ(rig.Log(), expected);
    EXPECT_EQ(speech->EnglishVoice, "Peter");
    EXPECT_EQ(speech->EnglishVoices, (std::vector<std::string>{"Peter"}));
    EXPECT_EQ(rig.Character()->IsVisible, c.shown);
    EXPECT_TRUE(rig.messenger.Messages.empty());
    // The bookmark event reaches the new wrapper.
    rig.controls.State.RaiseBookmark(4);
    EXPECT_EQ(speech->LastBookmark, 4);
  }
}

TEST(CreateSpeechEngine, AnyFailureGivesNoWrapper) {
  struct Case {
    const char* name;
    bool failAgent;
    bool failTextToSpeech;
    std::set<std::string> failCalls;
    std::size_t messages;  // only a control that cannot be created is reported
    bool unloads;          // the character was loaded and must be unloaded again
  };
  // A failure before or in Load leaves nothing to unload. Once Load has worked, as in the SetTop
  // and Show rows, the character must be unloaded before the function gives up. Errors from these
  // calls end as a null result and show no message.
  const std::vector<Case> cases = {
      {"no agent control", true, false, {}, 1, false},
      {"no text-to-speech control", false, true, {}, 1, false},
      {"character file does not load", false, false, {"Load"}, 0, false},
      {"character cannot be placed", false, false, {"SetTop"}, 0, true},
      {"character cannot be shown", false, false, {"Show"}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    rig.speech.reset();
    rig.controls.State.FailAgent = c.failAgent;
    rig.controls.State.FailTextToSpeech = c.failTextToSpeech;
    rig.controls.State.FailCalls = c.failCalls;
    EXPECT_EQ(CreateSpeechEngine(&rig.form, rig.controls, rig.messenger, rig.settings), nullptr);
    EXPECT_EQ(rig.messenger.Messages.size(), c.messages);
    if (c.messages == 1) {
      EXPECT_TRUE(rig.messenger.Messages[0].Text.startsWith(QStringLiteral("AgentClassCreate\r\n")));
    }
    // Neither control may outlive the failed attempt, and that includes an agent control created
    // before the text-to-speech one failed.
    EXPECT_EQ(rig.controls.State.Agent, nullptr);
    EXPECT_EQ(rig.controls.State.TextToSpeech, nullptr);
    const Log& log = rig.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Unload:MyChara"), c.unloads ? 1 : 0);
    // With no agent control created there is none to destroy; otherwise it goes exactly once.
    if (!c.failAgent) {
      EXPECT_EQ(std::count(log.begin(), log.end(), "DestroyAgent"), 1);
    }
  }
}

}  // namespace
