#pragma once
// Word error counting for the intelligibility benchmark: a sentence and what the
// recogniser heard are compared word by word, after both are brought to the same
// form (lower case, punctuation gone).

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace worderrors {

// The words of an English text in lower case. Letters and digits make words; an
// apostrophe between two letters stays inside its word ("don't", as the recogniser's
// dictionary spells it); every other character separates words.
inline std::vector<std::string> NormalisedWords(std::string_view text) {
  auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isAlnum(c)) {
      word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (c == '\'' && !word.empty() && i + 1 < text.size() && isAlnum(text[i + 1])) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

struct WordErrors {
  std::size_t substitutions = 0;
  std::size_t insertions = 0;
  std::size_t deletions = 0;
  std::size_t referenceWords = 0;

  std::size_t Edits() const { return substitutions + insertions + deletions; }
  // Edits per reference word; above 1 when the hypothesis adds more words than there are.
  // Without reference words: 0 when nothing was heard either, else 1.
  double Rate() const {
    if (referenceWords == 0) return Edits() == 0 ? 0.0 : 1.0;
    return static_cast<double>(Edits()) / static_cast<double>(referenceWords);
  }
  WordErrors& operator+=(const WordErrors& other) {
    substitutions += other.substitutions;
    insertions += other.insertions;
    deletions += other.deletions;
    referenceWords += other.referenceWords;
    return *this;
  }
};

// The fewest substitutions, insertions and deletions that turn `reference` into
// `hypothesis` (word-level edit distance), split by kind along one best alignment.
inline WordErrors CountWordErrors(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis) {
  const std::size_t n = reference.size();
  const std::size_t m = hypothesis.size();
  // cost[i][j]: edits between the first i reference words and the first j heard ones.
  std::vector<std::vector<std::size_t>> cost(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) cost[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) cost[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t diagonal = cost[i - 1][j - 1] + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1);
      cost[i][j] = std::min({diagonal, cost[i - 1][j] + 1, cost[i][j - 1] + 1});
    }
  }
  WordErrors errors;
  errors.referenceWords = n;
  std::size_t i = n;
  std::size_t j = m;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && cost[i][j] == cost[i - 1][j - 1] + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1)) {
      if (reference[i - 1] != hypothesis[j - 1]) ++errors.substitutions;
      --i;
      --j;
    } else if (i > 0 && cost[i][j] == cost[i - 1][j] + 1) {
      ++errors.deletions;
      --i;
    } else {
      ++errors.insertions;
      --j;
    }
  }
  return errors;
}

inline WordErrors CountWordErrors(std::string_view reference, std::string_view hypothesis) {
  return CountWordErrors(NormalisedWords(reference), NormalisedWords(hypothesis));
}

}  // namespace worderrors
