#pragma once

// Registers the screens of answering a partner's questions and of the match
// score ("AnswerQuestions", "FateIndex", "MessageSeeAnswerViewController").
namespace AnswerScreens {
[[gnu::cold]] void registerAnswerScreens();
}  // namespace AnswerScreens
