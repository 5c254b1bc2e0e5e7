#pragma once
// Counts the error lines logged while it lives. A run that logged an error
// (a broken data file, a store that cannot be written, a screenshot that
// could not be saved) ends with a non-zero exit status, so scripts and
// tests cannot take it for a clean run.

#include <string>

class ErrorTally {
public:
  ErrorTally();
  ~ErrorTally();
  ErrorTally(const ErrorTally&) = delete;
  ErrorTally& operator=(const ErrorTally&) = delete;

  int errors() const { return errors_; }
  // The first error line, for the closing message.
  const std::string& first() const { return first_; }

private:
  int sink_;
  int errors_ = 0;
  std::string first_;
};
