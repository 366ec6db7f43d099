#pragma once

// Registers the question set screens by name (the intro, the set editor and
// the category picker) and the nibs of the question rows (the single,
// multiple and space cells).
[[gnu::cold]] void registerQuestionScreens();
