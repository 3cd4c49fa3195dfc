// Recomputes a seeded table of matrix and camera results with numpy (numpycheck.py beside
// this file) and fails on any disagreement beyond float tolerance.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "buildpaths/testpaths.h"
#include "scene3d/bounds.h"
#include "scene3d/camera.h"
#include "scene3d/matrix.h"

namespace scene3d {
namespace {

// Writes one text line per case, made of a kind, a label and then bare numbers separated by
// spaces. The numbers carry no names, so the order of the Put calls is the format, and a reader
// can tell values apart only by position.
class CaseWriter {
 public:
  explicit CaseWriter(const std::string& path) : m_out(path) {}
  bool ok() const { return m_out.good(); }
  CaseWriter& Begin(const char* what, int index) {
    m_out << what << " " << what << index;
    return *this;
  }
  // Seventeen significant digits bring a double back exactly when it is read, so a disagreement
  // can't come from the text. The longest result, with space, sign, point and exponent, is about
  // 25 characters and fits in 40.
  CaseWriter& Put(double v) {
    char text[40];
    std::snprintf(text, sizeof text, " %.17g", v);
    m_out << text;
    return *this;
  }
  CaseWriter& Put(const C3DVector& v) { return Put(v.x).Put(v.y).Put(v.z); }
  CaseWriter& Put(const C3DMatrix& m) {
    for (const auto& row : m.m) {
      for (const double v : row) Put(v);
    }
    return *this;
  }
  void End() { m_out << "\n"; }

 private:
  std::ofstream m_out;
};

C3DVector RandomVector(std::mt19937& rng, float range) {
  std::uniform_real_distribution<float> d(-range, range);
  return {d(rng), d(rng), d(rng)};
}

// The scale factors stay between 0.2 and 5, so no direction is flattened and the inverse stays
// well conditioned. The rotations and the shift add variety without changing that.
C3DMatrix RandomInvertible(std::mt19937& rng) {
  std::uniform_real_distribution<double> angle(-3.2, 3.2);
  std::uniform_real_distribution<double> scale(0.2, 5.0);
  std::uniform_real_distribution<double> shift(-50, 50);
  C3DMatrix m = kIdentity3DMatrix;
  ScaleMatrix(scale(rng), scale(rng), scale(rng), 1, m);
  RotateMatrixZ(angle(rng), m);
  RotateMatrixY(angle(rng), m);
  const C3DVector axis = RandomVector(rng, 1);
  RotateMatrixAboutAxis(m, angle(rng), axis, RandomVector(rng, 20));
  for (double& t : m.m[3]) t += shift(rng);
  return m;
}

std::string RunPython(const std::string& casesPath) {
  // The shell echoes the exit status into the same text as the script's output and errors. That is
  // how the caller learns of a failed run, since the result of pclose is not looked at.
  const std::string command = std::string(INKSTRA_NUMPY_PYTHON) + " " + INKSTRA_SOURCE_DIR +
                              "/scene3d/tests/numpycheck.py " + casesPath + " 2>&1; echo exit $?";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  // This text contains neither phrase the test searches for, so a failed start fails both
  // expectations and is printed with them.
  if (!pipe) return "could not start python";
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

TEST(NumpyCrossCheck, MatricesAndCamerasAgreeWithNumpy) {
  if (std::string(INKSTRA_NUMPY_PYTHON).empty()) {
    FAIL() << "no python3 with numpy was found at configure time: install python3-numpy";
  }
  // Per process: several checkouts may run this suite at once and share the temp directory.
  const std::string path =
      ::testing::TempDir() + "scene3d_numpy_cases_" + std::to_string(getpid()) + ".txt";
  // The seed is fixed, so a failing label can be found again by running the test again. Adding or
  // removing a draw changes the cases after it.
  std::mt19937 rng(20240607);
  {
    // The inner scope matters: leaving it destroys the writer, which flushes and closes the file
    // before python opens it.
    CaseWriter out(path);
    ASSERT_TRUE(out.ok());
    for (int i = 0; i < 150; ++i) {
      const C3DMatrix a = RandomInvertible(rng);
      // For i = 0, 3, 6 and so on, b is a itself, so 50 of the 150 products are squares.
      const C3DMatrix b = i % 3 ? RandomInvertible(rng) : a;
      C3DMatrix product;
      MultiplyMatrix4x3(a, b, product);
      C3DMatrix inverse = a;
      InvertMatrix4x3(inverse);
      const C3DVector point = RandomVector(rng, 100);
      C3DVector mapped;
      TransformPointTo(mapped, point, a);
      out.Begin("matrix", i).Put(a).Put(b).Put(product).Put(MatrixDeterminant(a)).Put(inverse);
      out.Put(point).Put(mapped).End();
    }

    std::uniform_real_distribution<double> width(1, 300);
    std::uniform_int_distribution<int> scaleFactor(1, 2000);
    int written = 0;
    // Here i counts attempts and written counts accepted cameras. Rejected views are replaced by
    // further attempts, and the labels still run from 0 to 149 without gaps.
    for (int i = 0; written < 150; ++i) {
      C3DCamera camera;
      const C3DVector target = RandomVector(rng, 100);
      const C3DVector offset = RandomVector(rng, 300);
      const double distance = std::sqrt(double{offset.x} * offset.x + double{offset.y} * offset.y +
                                        double{offset.z} * offset.z);
      const C3DVector eye = {target.x + offset.x, target.y + offset.y, target.z + offset.z};
      SetCameraEye(camera, eye);
      SetCameraTarget(camera, target);
      SetCameraUp(camera, RandomVector(rng, 1));
      SetCameraViewWidth(camera, width(rng));
      SetCameraProjection(camera, static_cast<int16_t>(i % 2));
      const C3DVector corner = RandomVector(rng, 50);
      // The absolute values keep minimum below maximum on each axis: a target x of 10 with a
      // corner x of -4 gives 6 to 14.
      const C3DBounds box = {{target.x - std::fabs(corner.x), target.y - std::fabs(corner.y),
                              target.z - std::fabs(corner.z)},
                             {0, 0, 0},
                             {target.x + std::fabs(corner.x), target.y + std::fabs(corner.y),
                              target.z + std::fabs(corner.z)}};
      if (!UpdateCameraTransform(camera)) continue;
      FitCameraDepthRange(box, camera);
      // Fitting may move the near and far distances, so the transform is brought up to date again
      // before anything is written.
      if (!UpdateCameraTransform(camera)) continue;
      // Only well-posed views: the eye well away from the target and the up vector well
      // away from the view direction.
      C3DVector n = camera.ViewDirection();
      C3DVector up = camera.Up();
      const double upLength = NormalizeVector(up);
      const double alongView = std::fabs(n.x * up.x + n.y * up.y + n.z * up.z);
      // For unit vectors 0.95 is the cosine of about 18 degrees. The test comes before Begin, so a
      // rejected camera leaves no half-written line.
      if (distance < 5 || upLength < 0.1 || alongView > 0.95) continue;
      const int32_t sx = scaleFactor(rng);
      const int32_t sy = scaleFactor(rng);
      out.Begin("camera", written).Put(eye).Put(target).Put(camera.Up()).Put(camera.ViewWidth());
      out.Put(camera.Aspect()).Put(camera.ProjectionKind()).Put(sx).Put(sy);
      out.Put(box.minimum).Put(box.maximum).Put(camera.ViewMatrix());
      out.Put(camera.ProjectionScale()).Put(camera.Near()).Put(camera.Far());
      for (int k = 0; k < 4; ++k) {
        // Points about the target, in front of the eye.
        const C3DVector d = RandomVector(rng, static_cast<float>(0.3 * distance));
        const C3DVector world = {target.x + d.x, target.y + d.y, target.z + d.z};
        C3DVector p[1];
        TransformPointTo(p[0], world, camera.ViewMatrix());
        ProjectSceneVertices(p, 1, sx, sy, camera);
        out.Put(world).Put(p[0]);
      }
      out.End();
      ++written;
    }
  }
  const std::string output = RunPython(path);
  EXPECT_NE(output.find("0 disagreements"), std::string::npos) << output;
  EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace scene3d
