#include "match/tafel_reader.h"

#include <cstring>

#include "match/match_csv.h"
#include "match/report_text.h"
#include "names/text.h"
#include "platform/files.h"

namespace quillet::match {

namespace {

// Compared byte by byte: a call of memcmp for two bytes costs more than the comparison.
template <std::size_t N>
bool StartsWith(std::string_view line, const char (&start)[N]) {
  if (line.size() < N - 1) return false;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (line[i] != start[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOwnTafel(const std::vector<ReportHeaderLine>& header, std::string_view userSlot1,
                std::string_view userSlot2, const names::CaseTable& caseTable) {
  const auto normal = [&](std::string_view text) {
    return names::StripChar('B', ' ', names::UpperCase(text, caseTable));
  };
  return header.size() >= 2 && normal(header[0].str()) == normal(userSlot1) &&
         normal(header[1].str()) == normal(userSlot2);
}

TafelReader::TafelReader(const RunContext& context, MatchingProgress& progress, MatchScratch& scratch,
                         ReportTextSink& sink, std::size_t blockBytes)
    : context_(context),
      options_(context.options),
      progress_(progress),
      scratch_(scratch),
      sink_(sink),
      blockBytes_(blockBytes),
      followsEachLine_(progress.FollowsEachLine()),
      showsEachLine_(progress.ShowsEachLine()) {}

void TafelReader::ReadFile(const std::string& fileName, const platform::FileIdentity& report,
                           const platform::FileIdentity& csv) {
  const int error = reader_.Open(platform::ResolveDosName(fileName), fileName);
  if (error != 0) return;  // skipped, not counted
  if (!reader_.IsPlainFile() || reader_.SameFile(report) || reader_.SameFile(csv)) {
    reader_.Close();
    return;
  }
  progress_.FileStarted(fileName);
  fileName_ = fileName;
  line_ = {};
  while (!reader_.AtEnd() && !aborted_) ReadTafel();
  const bool utf8 = reader_.ReadsUtf8();
  reader_.Close();
  ++counters_.filesRead;
  progress_.FileDone(counters_);
  if (utf8) progress_.FileReadAsUtf8(fileName);
}

void TafelReader::ReadChunk(const CollectionPiece& first, PieceSource& source, bool firstOfFile,
                            const std::string& fileName) {
  reportStarted_ = true;
  fileName_ = fileName;
  reader_.Open(first, source);
  line_ = {};
  // The line was counted where the chunk before it ended.
  if (!firstOfFile) line_ = TrimBlanks(reader_.ReadLine());
  while (!reader_.AtEnd() && !reader_.AtBoundary()) ReadTafel();
  reader_.Close();
}

[[gnu::always_inline]] inline void TafelReader::ReadCountedLine() {
  // Trimmed in place: the line stays where the reader holds it until the next one is read.
  line_ = TrimBlanks(reader_.ReadLine());
  ++counters_.linesRead;
  if (followsEachLine_) progress_.LineRead(counters_);
}

// Called for every surname line, from ReadTafel alone, and inlined there: as a call it costs
// about 1% more instructions over a collection.
[[gnu::always_inline]] inline void TafelReader::CompareLine() {
  if (context_.engine != nullptr && !showsEachLine_) {
    // Most lines share no code or spelling with the user's: they are not processed further.
    if (!ProcessOtherLineNames(line_, options_, context_.coding, other_, reader_.NoHighAsciiSoFar())) return;
    const std::span<const int> candidates = NameCandidates(*context_.engine, scratch_, other_);
    if (candidates.empty()) {
      // Every pair fails the name test: counted as compared, which is all MatchingCandidates
      // would do, without its call.
      counters_.comparisons += static_cast<std::int64_t>(context_.engine->userLines.size());
      return;
    }
    // The places wait until a user line's years allow the line.
    CompleteOtherLineYears(other_);
    progress_.Comparing(other_, counters_);
    const std::span<const int> matches = MatchingCandidates(*context_.engine, scratch_, other_, candidates, counters_);
    if (!matches.empty()) WriteMatches(other_, matches);
    return;
  }
  if (!ProcessOtherLine(line_, options_, context_.coding, other_)) return;
  progress_.Comparing(other_, counters_);
  if (context_.engine != nullptr) {
    CompareOtherLine(*context_.engine, scratch_, other_, counters_, onMatch_);
  } else {
    (*context_.comparer)(other_, counters_, onMatch_);
  }
}

bool TafelReader::AbortAsked() {
  if (followsEachLine_ && progress_.AbortRequested()) aborted_ = true;
  return aborted_;
}

void TafelReader::ReadTafel() {
  header_.clear();
  // Every line read asks about an abort, also the lines of no tafel and of a header, so that a
  // long text holding no surname lines does not hold up an abort the user confirmed.
  if (!IsTafelStartLine(line_)) {
    do {
      ReadCountedLine();
      if (AbortAsked()) return;
    } while (!IsTafelStartLine(line_) && !reader_.AtEnd());
    if (reader_.AtEnd() || reader_.AtBoundary()) return;
  }
  do {
    if (header_.size() < kStoredHeaderLines) header_.emplace_back(line_);
    ReadCountedLine();
    if (AbortAsked()) return;
  } while (!IsTafelStartLine(line_) && !StartsWith(line_, "Z ") && !reader_.AtEnd());
  if (!StartsWith(line_, "Z ") || reader_.AtEnd()) return;  // no Z line: the tafel is dropped

  const bool own = options_.match.ignoreOwnTafels && header_.size() >= 2 &&
                   IsOwnTafel(header_, context_.tafel.lines[1].str(), context_.tafel.lines[2].str(),
                              context_.coding.caseTable);
  // The header is relabelled only for a tafel that has a match (WriteMatch).
  tafelStarted_ = false;

  // A surname line has a blank in its fifth column: "N " and "W " lines end the tafel, as does
  // a "--- " line. The second column tells most lines apart from all three at once.
  const auto endsTafel = [](std::string_view line) {
    return line.size() >= 2 && (line[1] == ' ' ? line[0] == 'N' || line[0] == 'W' : StartsWith(line, "--- "));
  };
  bool ends = false;
  do {
    ReadCountedLine();
    ends = endsTafel(line_);
    if (!own && !ends && line_.size() >= 5 && line_[4] == ' ') CompareLine();
    if (AbortAsked()) return;  // after the line is compared
  } while (!ends && !reader_.AtEnd());

  ++counters_.tafelsCompared;
  progress_.TafelDone(counters_);
  if (tafelStarted_) {
    AppendTafelBlockEnd(text_);
    TextWritten();
  }
}

void TafelReader::StartBlock() {
  if (tafelStarted_) return;
  if (!reportStarted_) {
    AppendReportHeader(text_, options_.match.includeUnprocessed);
    reportStarted_ = true;
  }
  if (context_.csvUserParts != nullptr) csvRows_.StartTafel(header_, fileName_);
  RelabelHeaderLines(header_);
  AppendTafelBlockStart(text_, header_);
  tafelStarted_ = true;
}

void TafelReader::WriteMatch(const OtherLine& other, int userIndex) {
  StartBlock();
  AppendMatch(text_, options_.match.includeUnprocessed, other.asRead, ProcessedLine(other),
              context_.tafel.lines[tafel::kFirstSurnameSlot + userIndex].str());
  if (context_.csvUserParts != nullptr) {
    csvRows_.Append(csv_, counters_.linesRead, other.asRead, ProcessedLine(other),
                    (*context_.csvUserParts)[static_cast<std::size_t>(userIndex)]);
  }
  TextWritten();
  ++counters_.matchesFound;
  progress_.MatchWritten(counters_);
}

void TafelReader::WriteMatches(const OtherLine& other, std::span<const int> userIndexes) {
  StartBlock();
  const MatchEngine& engine = *context_.engine;
  // The other line's part of its matches is made once, with room to be copied sixteen bytes
  // at a time.
  otherPart_.clear();
  AppendMatchOtherPart(otherPart_, options_.match.includeUnprocessed, other.asRead, ProcessedLine(other));
  const std::size_t otherSize = otherPart_.size();
  otherPart_.append(kMatchTextPadding, '\0');
  const std::string_view otherPart(otherPart_.data(), otherSize);
  if (context_.csvUserParts != nullptr) {
    // The matches one by one, each with its CSV row, the block handed on as soon as it is full.
    for (const int userIndex : userIndexes) {
      text_.append(otherPart);
      text_.append(engine.UserMatchText(userIndex));
      csvRows_.Append(csv_, counters_.linesRead, other.asRead, ProcessedLine(other),
                      (*context_.csvUserParts)[static_cast<std::size_t>(userIndex)]);
      TextWritten();
    }
  } else {
    // As many at once as the block takes before it is full (and the one that fills it), into
    // room made for them all: each part is copied sixteen bytes at a time, into and from texts
    // that have room after them. The block is handed on as soon as it is full.
    const auto copy = [](char* to, std::string_view part) {
      for (std::size_t k = 0; k < part.size(); k += 16) std::memcpy(to + k, part.data() + k, 16);
      return to + part.size();
    };
    std::span<const int> left = userIndexes;
    while (!left.empty()) {
      std::size_t count = 0;
      std::size_t bytes = 0;
      while (count < left.size() && (count == 0 || text_.size() + bytes < blockBytes_)) {
        bytes += otherSize + engine.UserMatchText(left[count]).size();
        ++count;
      }
      const std::size_t start = text_.size();
      text_.resize(start + bytes + kMatchTextPadding);
      char* out = text_.data() + start;
      for (const int userIndex : left.first(count)) {
        out = copy(out, otherPart);
        out = copy(out, engine.UserMatchText(userIndex));
      }
      text_.resize(start + bytes);
      left = left.subspan(count);
      TextWritten();
    }
  }
  counters_.matchesFound += static_cast<std::int64_t>(userIndexes.size());
  progress_.MatchWritten(counters_);
}

}  // namespace quillet::match
