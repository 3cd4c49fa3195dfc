// Timing two contenders round by round, so that a loaded machine slows both alike.
#pragma once

#include <algorithm>
#include <chrono>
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

// Two contenders timed round by round, the one that goes first alternating, in wall and
// processor time. The ratios are medians of each round's ratio, which pairs runs made
// under the same load.
class CAlternation {
 public:
  template <typename A, typename B>
  void Round(A&& a, B&& b) {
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
    m_aWall.push_back(aw);
    m_bWall.push_back(bw);
    m_wallRatios.push_back(bw > 0 ? aw / bw : 0);
    m_cpuRatios.push_back(bc > 0 ? ac / bc : 0);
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

 private:
  bool m_aFirst = true;
  std::vector<double> m_aWall, m_bWall, m_wallRatios, m_cpuRatios;
};

}  // namespace bench
