// Files the tests read from the source tree: whole files as bytes, and the fuzzers'
// corpora (tests/fuzz/corpus/<name>/) that the unit suites replay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + " cannot be opened");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file's bytes as text; empty when there is no such file (the tests ask of outputs that
// may not have been written).
inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of one fuzzer's corpus by file name: the seeds and each input a fuzz run found.
inline std::map<std::string, std::vector<uint8_t>> FuzzCorpus(const char* name)
{
    std::map<std::string, std::vector<uint8_t>> files;
    const auto dir = std::filesystem::path(SKIRMISH_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return files;
}
