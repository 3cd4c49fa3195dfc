// Timing two contenders round by round, so that a loaded machine slows both alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

// Seconds one call of f takes.
template <typename F>
double TimeOnce(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// Seconds of this thread's processor time one call of f takes: on a shared machine the
// time other programs hold the core is left out, which wall time counts.
template <typename F>
double CpuTimeOnce(F&& f) {
  timespec a{}, b{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
  return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}

// The median of rounds with the lowest and the highest.
struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(const std::vector<double>& v) {
  if (v.empty()) return {};
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  return {Median(v), *low, *high};
}

// Two contenders timed round by round, the one that goes first alternating, in wall and
// processor time. The ratios are medians of each round's ratio, which pairs runs made
// under the same load.
class CAlternation {
 public:
  // Wall and processor seconds of each side in one round.
  struct Times {
    double aWall, aCpu, bWall, bCpu;
  };
  template <typename A, typename B>
  Times Round(A&& a, B&& b) {
    double aw = 0, ac = 0, bw = 0, bc = 0;
    auto runA = [&] { aw = TimeOnce([&] { ac = CpuTimeOnce(a); }); };
    auto runB = [&] { bw = TimeOnce([&] { bc = CpuTimeOnce(b); }); };
    if (m_aFirst) {
      runA();
      runB();
    } else {
      runB();
      runA();
    }
    m_aFirst = !m_aFirst;
    Record(aw, ac, bw, bc);
    return Times{aw, ac, bw, bc};
  }
  // A round timed elsewhere (wall and processor seconds of each side), for a ratio that sets
  // A against a part of B measured inside B's run.
  void Record(double aWall, double aCpu, double bWall, double bCpu) {
    m_aWall.push_back(aWall);
    m_bWall.push_back(bWall);
    m_wallRatios.push_back(bWall > 0 ? aWall / bWall : 0);
    m_cpuRatios.push_back(bCpu > 0 ? aCpu / bCpu : 0);
  }

  double MedianA() const { return Median(m_aWall); }
  double MedianB() const { return Median(m_bWall); }
  double WallRatio() const { return Median(m_wallRatios); }
  double CpuRatio() const { return Median(m_cpuRatios); }
  // The largest round's wall ratio: A's worst round against B.
  double WorstRatio() const {
    return m_wallRatios.empty() ? 0 : *std::max_element(m_wallRatios.begin(), m_wallRatios.end());
  }
  size_t Rounds() const { return m_wallRatios.size(); }
  // A's time over B's: the median round with the lowest and highest, in processor and in
  // wall time.
  Spread CpuSpread() const { return SpreadOf(m_cpuRatios); }
  Spread WallSpread() const { return SpreadOf(m_wallRatios); }

 private:
  bool m_aFirst = true;
  std::vector<double> m_aWall, m_bWall, m_wallRatios, m_cpuRatios;
};

// One line a script can read: the row, the ratio of A's thread processor time over B's in
// the median round with the lowest and highest round in brackets, the same in wall time, the
// rounds and the aim, as in
//   RATIO bench_gdi | whole-surface fill / memset of its runs | cpu 0.812 [0.776 0.901] |
//   wall 0.820 [0.770 0.950] | rounds 41 | aim <= 0.85
// (on one line). A speed row (speed = true) gives B's time over A's instead, as a rate of
// A against B, and its aim as ">= ...". scale multiplies A's time over B's first, for a row
// that sets A against a stated share of B's time (the row's name says which).
inline void PrintRatio(const char* bench, const char* row, const CAlternation& rounds,
                       const char* aim, bool speed = false, double scale = 1) {
  Spread cpu = rounds.CpuSpread(), wall = rounds.WallSpread();
  for (Spread* s : {&cpu, &wall}) *s = Spread{s->median * scale, s->low * scale, s->high * scale};
  if (speed) {
    auto invert = [](Spread s) {
      return Spread{s.median > 0 ? 1 / s.median : 0, s.high > 0 ? 1 / s.high : 0,
                    s.low > 0 ? 1 / s.low : 0};
    };
    cpu = invert(cpu);
    wall = invert(wall);
  }
  std::printf("RATIO %s | %s | %s %.3f [%.3f %.3f] | wall %.3f [%.3f %.3f] | rounds %zu | aim %s\n",
              bench, row, speed ? "cpu speed" : "cpu", cpu.median, cpu.low, cpu.high, wall.median,
              wall.low, wall.high, rounds.Rounds(), aim);
  std::fflush(stdout);
}

}  // namespace bench
