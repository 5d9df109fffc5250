// The least a safe save of every tafel of a folder costs on this file system, whatever the
// program does between reading and writing: clean_replace_floor FOLDER replaces each *.TT file
// of FOLDER by a copy of its own bytes the way a batch run saves (a new file beside it, one
// syncfs for all, rename over the old file, one flush of the folder). The cleaning benchmark
// times it as a second floor next to cp -r, which never replaces (or frees) a file.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clean_replace_floor FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".TT") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  struct Replacement {
    std::string target, temporary;
    int fd;
  };
  std::vector<Replacement> replacements;
  char buffer[64 * 1024];
  for (const std::string& name : names) {
    Replacement r{folder + "/" + name, folder + "/." + name + ".floor-XXXXXX", -1};
    int in = open(r.target.c_str(), O_RDONLY);
    r.fd = mkstemp(r.temporary.data());
    if (in < 0 || r.fd < 0) return 1;
    for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;) {
      if (write(r.fd, buffer, static_cast<std::size_t>(got)) != got) return 1;
    }
    close(in);
    replacements.push_back(r);
    if (replacements.size() == 64 || &name == &names.back()) {
      syncfs(replacements.front().fd);
      for (Replacement& done : replacements) {
        close(done.fd);
        if (rename(done.temporary.c_str(), done.target.c_str()) != 0) return 1;
      }
      replacements.clear();
      int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      fsync(dirFd);
      close(dirFd);
    }
  }
  return 0;
}
