// Word errors of a recognised sentence against the sentence read.
#include <gtest/gtest.h>

#include "worderrors.h"

namespace {

using worderrors::CountWordErrors;
using worderrors::NormalisedWords;
using Words = std::vector<std::string>;

// Each row pairs a raw sentence with its exact word list, so order and count are checked as well
// as spelling. An apostrophe stays only between letters: don't keeps its own, while the marks
// around 'Yes' and after said go.
TEST(NormalisedWords, CasePunctuationAndApostrophes) {
  struct Row {
    const char* name;
    const char* text;
    Words expected;
  };
  const Row rows[] = {
      {"case_folds_and_punctuation_goes", "Hello, World! Is it \"you\"?", {"hello", "world", "is", "it", "you"}},
      {"apostrophe_inside_a_word_stays", "Don't forget it's late.", {"don't", "forget", "it's", "late"}},
      {"quote_marks_around_a_word_go", "'Yes' she said'", {"yes", "she", "said"}},
      {"hyphen_and_slash_separate", "well-known and/or", {"well", "known", "and", "or"}},
      {"blanks_line_breaks_and_tabs_separate", "  two\r\n\twords  ", {"two", "words"}},
      {"nothing_but_punctuation", " ?!, ", {}},
      {"empty", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NormalisedWords(row.text), row.expected);
  }
}

TEST(CountWordErrors, EachKindOfError) {
  struct Row {
    const char* name;
    const char* reference;
    const char* hypothesis;
    // The three kinds are compared one by one, so an alignment with the right total but the wrong
    // mix still fails.
    std::size_t substitutions, insertions, deletions;
  };
  // The mixed row needs a real alignment: could/would is the substitution, "me" the deletion and
  // "home" the insertion, 3 edits in all. Compared place by place, the same pair would give 4
  // substitutions.
  const Row rows[] = {
      {"identical", "the cat sat on the mat", "the cat sat on the mat", 0, 0, 0},
      {"substitution", "the cat sat on the mat", "the hat sat on the mat", 1, 0, 0},
      {"insertion", "the cat sat", "the cat sat down", 0, 1, 0},
      {"deletion", "the cat sat on the mat", "the cat on the mat", 0, 0, 1},
      {"empty_hypothesis_deletes_every_word", "the cat sat", "", 0, 0, 3},
      {"empty_reference_inserts_every_word", "", "a cat", 0, 2, 0},
      {"punctuation_and_case_are_no_errors", "Please, close the Window!", "please close the window", 0, 0, 0},
      // Compared place by place, every word would differ after the first one missing.
      {"a_missing_first_word_shifts_nothing", "and then she left the room", "then she left the room", 0, 0, 1},
      {"a_word_split_in_two_is_a_substitution_and_an_insertion", "the notebook is new", "the note book is new", 1,
       1, 0},
      {"mixed", "could you tell me the way", "would you tell the way home", 1, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const worderrors::WordErrors e = CountWordErrors(row.reference, row.hypothesis);
    EXPECT_EQ(e.substitutions, row.substitutions);
    EXPECT_EQ(e.insertions, row.insertions);
    EXPECT_EQ(e.deletions, row.deletions);
    // The count is taken after normalisation, so it is 4 for "Please, close the Window!" and 0 for
    // the empty reference.
    EXPECT_EQ(e.referenceWords, NormalisedWords(row.reference).size());
  }
}

TEST(WordErrors, RateIsEditsPerReferenceWordOverAllSentences) {
  // Sentences are pooled before dividing: 3 edits over 10 words give 0.3. Averaging the three
  // rates 0, 0.5 and 0.5 would give 0.333 instead.
  worderrors::WordErrors total;
  total += CountWordErrors("one two three four", "one two three four");  // 0 of 4
  total += CountWordErrors("five six", "five");                           // 1 of 2
  total += CountWordErrors("seven eight nine ten", "heaven eight nine");  // 2 of 4
  EXPECT_EQ(total.referenceWords, 10u);
  EXPECT_EQ(total.Edits(), 3u);
  EXPECT_DOUBLE_EQ(total.Rate(), 0.3);

  // More words heard than read: above one.
  EXPECT_DOUBLE_EQ(CountWordErrors("yes", "oh yes yes").Rate(), 2.0);
  // An empty reference leaves nothing to divide by, so both outcomes are pinned: no words heard
  // rate 0, one word heard rates 1.
  EXPECT_DOUBLE_EQ(CountWordErrors("", "").Rate(), 0.0);
  EXPECT_DOUBLE_EQ(CountWordErrors("", "hm").Rate(), 1.0);
}

}  // namespace
