// Runs a fuzz target without libFuzzer, so a gcc sanitizer build can run it as a test: every
// file of the target's seed corpus once, then a fixed number of mutated inputs drawn from a
// seeded generator (bit flips, byte changes, inserts, deletes, copies within an input and
// splices of two), so every run tries the same inputs and a finding reproduces.
//
//   fuzz_<target>_ci <corpus folder> [mutations] [seed]
//
// Each input lives in a heap block of exactly its size, so the sanitizer sees a read past it.
// When the target aborts or the sanitizer stops it, the input is written to
// crash-<target>-<n> in the working folder first.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present only in sanitizer builds.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxInput = 4096;

// The input being run and where to save it, for the crash handlers; a signal handler can
// reach nothing else.
struct CurrentInput {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  char path[256] = {};
};
CurrentInput current;

void SaveCurrentInput() {
  if (current.data == nullptr) return;
  const int fd = ::open(current.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < current.size) {
    const ssize_t n = ::write(fd, current.data + done, current.size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  static constexpr char kNote[] = "standalone driver: input saved to ";
  [[maybe_unused]] auto a = ::write(2, kNote, sizeof kNote - 1);
  [[maybe_unused]] auto b = ::write(2, current.path, std::strlen(current.path));
  [[maybe_unused]] auto c = ::write(2, "\n", 1);
}

void OnAbort(int signal) {
  SaveCurrentInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Run(const Bytes& input) {
  // Exactly the input's size on the heap: one byte past it is a finding.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[std::max<std::size_t>(input.size(), 1)]);
  std::copy(input.begin(), input.end(), copy.get());
  current.data = copy.get();
  current.size = input.size();
  LLVMFuzzerTestOneInput(input.empty() ? nullptr : copy.get(), input.size());
  current.data = nullptr;
}

// Bytes that mean something on the line: frame and packet starts and ends, the all-FF address,
// the reply kinds, the letters and the separators of the text formats.
constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x05, 0x06, 0x0A, 0x0D, 0x16, 0x5E,
                                         0x7F, 0x80, 0xEF, 0xF3, 0xFA, 0xFF, 'A',  'C',
                                         'K',  'E',  'D',  '\n', ',',  '=',  '[',  '"'};

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  Bytes Mutate(const std::vector<Bytes>& pool) {
    Bytes out = pool.empty() ? Bytes{} : pool[Below(pool.size())];
    const std::size_t steps = 1 + Below(4);
    for (std::size_t i = 0; i < steps; ++i) Step(out, pool);
    if (out.size() > kMaxInput) out.resize(kMaxInput);
    return out;
  }

 private:
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  std::uint8_t AnyByte() {
    return Below(2) ? static_cast<std::uint8_t>(random_())
                    : kInteresting[Below(std::size(kInteresting))];
  }

  void Step(Bytes& b, const std::vector<Bytes>& pool) {
    switch (Below(b.empty() ? 2 : 7)) {
      case 0:  // insert a few bytes
      {
        const std::size_t at = Below(b.size() + 1);
        const std::size_t n = 1 + Below(4);
        Bytes more(n);
        for (auto& x : more) x = AnyByte();
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
        break;
      }
      case 1:  // splice: the front of this input, the back of another
      {
        if (pool.empty()) break;
        const Bytes& other = pool[Below(pool.size())];
        const std::size_t keep = Below(b.size() + 1);
        const std::size_t from = Below(other.size() + 1);
        b.resize(keep);
        b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
      case 2:  // flip one bit
        b[Below(b.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
        break;
      case 3:  // set one byte
        b[Below(b.size())] = AnyByte();
        break;
      case 4:  // delete a run
      {
        const std::size_t at = Below(b.size());
        const std::size_t n = 1 + Below(std::min<std::size_t>(8, b.size() - at));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                b.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 5:  // copy a run elsewhere in the input
      {
        const std::size_t from = Below(b.size());
        const std::size_t n = 1 + Below(std::min<std::size_t>(32, b.size() - from));
        const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(from),
                        b.begin() + static_cast<std::ptrdiff_t>(from + n));
        const std::size_t at = Below(b.size() + 1);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      default:  // cut the end
        b.resize(Below(b.size() + 1));
        break;
    }
  }

  std::mt19937_64 random_;
};

std::vector<Bytes> ReadCorpus(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Bytes> corpus;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return corpus;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <corpus folder> [mutations] [seed]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const unsigned long mutations = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000;
  const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const std::string name = std::filesystem::path(argv[0]).filename().string();

  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "%s: no corpus folder %s\n", name.c_str(), folder.c_str());
    return 2;
  }
  std::snprintf(current.path, sizeof current.path, "crash-%s-%d", name.c_str(),
                static_cast<int>(::getpid()));
  std::signal(SIGABRT, OnAbort);
  std::signal(SIGSEGV, OnAbort);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrentInput);

  const auto started = std::chrono::steady_clock::now();
  const std::vector<Bytes> corpus = ReadCorpus(folder);
  for (const Bytes& input : corpus) Run(input);

  Mutator mutator(seed);
  for (unsigned long i = 0; i < mutations; ++i) Run(mutator.Mutate(corpus));

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s: %zu corpus inputs, %lu mutations, %lu execs in %.2f s\n", name.c_str(),
              corpus.size(), mutations, corpus.size() + mutations, seconds);
  return 0;
}
