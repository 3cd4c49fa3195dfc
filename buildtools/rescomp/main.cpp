// rescomp: compiles a module's resource script into the C++ unit that carries
// the module's resource table and registers the module with the platform.
//
//   rescomp --module NAME --output OUT.cpp [--depfile OUT.d] [-I DIR]... [SCRIPT.rc]
//
// Without a script the unit registers the module with an empty table, so that
// every module has a handle. Errors are printed as "file:line: message"; on any
// error nothing is written and the exit status is 1.
//
//   rescomp --list-strings [-I DIR]... SCRIPT.rc
//
// lists the strings the script compiles to, one line each (id, hint form, length),
// and a summary of their blocks and forms (listing.h).
//
//   rescomp --check-hints LIBRARY.rc [-I DIR]... SCRIPT.rc...
//
// compiles the library and each script and names every item of a script's templates
// whose hint id has no string where the hint line looks: in the library for an id within
// the library's ids, among the script's own strings for one outside them; the exit status
// is 1 when one has none.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "listing.h"
#include "resources.h"
#include "script.h"
#include "source.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: rescomp --module NAME --output OUT.cpp [--depfile OUT.d] [-I DIR]... "
               "[SCRIPT.rc]\n"
               "       rescomp --list-strings [-I DIR]... SCRIPT.rc\n"
               "       rescomp --check-hints LIBRARY.rc [-I DIR]... SCRIPT.rc...\n");
  return 2;
}

// Compiles a script into its resources; false after any error (reported).
bool Compile(const std::string& script, const std::vector<std::string>& includeDirs,
             std::vector<rescomp::Resource>& out) {
  rescomp::Diagnostics diag;
  rescomp::Source source(diag, includeDirs);
  rescomp::ResourceSet resources(diag);
  if (!source.Load(script)) return false;
  rescomp::Parser parser(source, resources, diag);
  parser.Run();
  resources.Finish();
  out = resources.Resources();
  diag.Summary();
  return diag.Count() == 0;
}

int ListStrings(const std::string& script, const std::vector<std::string>& includeDirs) {
  std::vector<rescomp::Resource> resources;
  if (!Compile(script, includeDirs, resources)) return 1;
  std::fputs(rescomp::ListStrings(resources).c_str(), stdout);
  return 0;
}

int CheckHints(const std::string& library, const std::vector<std::string>& scripts,
               const std::vector<std::string>& includeDirs) {
  std::vector<rescomp::Resource> resources;
  if (!Compile(library, includeDirs, resources)) return 1;
  std::set<uint16_t> ids;
  for (const rescomp::StringEntry& s : rescomp::CompiledStrings(resources)) ids.insert(s.id);
  const std::string libraryName = fs::path(library).filename().string();
  size_t missing = 0, checked = 0;
  for (const std::string& script : scripts) {
    std::vector<rescomp::Resource> templates;
    if (!Compile(script, includeDirs, templates)) return 1;
    checked += rescomp::TemplateHints(templates).size();
    for (const std::string& line : rescomp::MissingHintTexts(script, templates, ids, libraryName)) {
      std::fprintf(stderr, "%s\n", line.c_str());
      ++missing;
    }
  }
  if (missing) return 1;
  std::printf("%zu hint ids of the templates have their texts in %s or their own scripts\n",
              checked, libraryName.c_str());
  return 0;
}

// Writes through a temporary file, so that a failed run never leaves half a unit.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

// Make's rules: a blank, '#' and '\' before a blank are escaped with '\', '$' is doubled.
std::string DepPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool ValidModuleName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-' || c == '.'))
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string module, output, depfile, script, library;
  std::vector<std::string> includeDirs, scripts;
  bool listStrings = false, checkHints = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& to) {
      if (i + 1 >= argc) return false;
      to = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--module") {
      ok = value(module);
    } else if (a == "--list-strings") {
      listStrings = true;
    } else if (a == "--check-hints") {
      checkHints = value(library);
      ok = checkHints;
    } else if (a == "--output") {
      ok = value(output);
    } else if (a == "--depfile") {
      ok = value(depfile);
    } else if (a == "-I") {
      std::string d;
      ok = value(d);
      includeDirs.push_back(d);
    } else if (a.size() > 2 && a.compare(0, 2, "-I") == 0) {
      includeDirs.push_back(a.substr(2));
    } else if (!a.empty() && a[0] == '-') {
      ok = false;
    } else if (checkHints) {
      scripts.push_back(a);
    } else if (script.empty()) {
      script = a;
    } else {
      ok = false;
    }
    if (!ok) return Usage();
  }
  if (listStrings) return script.empty() || checkHints ? Usage() : ListStrings(script, includeDirs);
  if (checkHints) return scripts.empty() ? Usage() : CheckHints(library, scripts, includeDirs);
  if (module.empty() || output.empty()) return Usage();
  if (!ValidModuleName(module)) {
    std::fprintf(stderr, "rescomp: %s is not a module name (letters, digits, _ - .)\n",
                 module.c_str());
    return 1;
  }

  rescomp::Diagnostics diag;
  rescomp::Source source(diag, includeDirs);
  rescomp::ResourceSet resources(diag);
  std::vector<std::string> dependencies;
  if (!script.empty() && source.Load(script)) {
    rescomp::Parser parser(source, resources, diag);
    parser.Run();
    dependencies = parser.Dependencies();
  }
  resources.Finish();

  std::error_code ec;
  if (diag.Count() > 0) {
    diag.Summary();
    fs::remove(output, ec);
    return 1;
  }
  std::string scriptName = script.empty() ? std::string() : fs::path(script).filename().string();
  if (!WriteFile(output, rescomp::WriteModuleUnit(module, scriptName, resources.Resources()))) {
    std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string deps = DepPath(output) + ":";
    for (const std::string& f : source.Files()) deps += " \\\n  " + DepPath(f);
    for (const std::string& f : dependencies) deps += " \\\n  " + DepPath(f);
    deps += "\n";
    if (!WriteFile(depfile, deps)) {
      std::fprintf(stderr, "rescomp: cannot write %s\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
