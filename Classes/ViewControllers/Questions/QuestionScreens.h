#pragma once

// Registers the question set screens by name: the intro, the set editor and
// the category picker.
void registerQuestionScreens();
