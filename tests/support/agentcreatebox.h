#pragma once
// The one box the speech wrapper shows when its controls cannot be made: its text,
// or an empty one (and a failure) when there is not exactly one box.

#include <gtest/gtest.h>

#include <QObject>

#include "shared/settings.h"
#include "speech/uuagentclass.h"
#include "support/recordingmessenger.h"

inline QString AgentCreateFailureBox(ISpeechControlFactory& factory) {
  TRecordingMessenger messenger;
  QObject form;
  TSettings settings;
  TAgentClass speech(factory, messenger, settings);
  EXPECT_FALSE(speech.AgentClassCreate(&form));
  EXPECT_EQ(messenger.texts.size(), 1);
  return messenger.texts.size() == 1 ? messenger.texts[0] : QString();
}
