// zenity and kdialog arguments, and the checks a chooser's answer must pass.
#include "desktop/fileChooser.h"

#include <sys/stat.h>

namespace
{
// Builds the command lines of zenity and kdialog from a request and turns a chooser's output into
// paths. Both builders take the starting location from startPath and the filters from
// splitFilters, then write them in their own program's form; a Filter carries one description with
// its patterns, still joined by semicolons, between these steps. readChooserAnswer takes an answer
// as a whole, so one path that fails a check empties the result.
struct Filter
{
   std::string description;
   std::string patterns;
};

// Description and patterns pairs; a description without patterns is dropped.
std::vector<Filter> splitFilters(const std::string& text)
{
   std::vector<std::string> parts;
   size_t start = 0;
   // Running up to start == size keeps an empty last part: "Images|" gives "Images" and "". The
   // empty test stops an empty text from giving one empty part.
   while (!text.empty() && start <= text.size())
   {
      const size_t bar = text.find('|', start);
      const size_t end = bar == std::string::npos ? text.size() : bar;
      parts.push_back(text.substr(start, end - start));
      start = end + 1;
   }
   std::vector<Filter> filters;
   // Only whole pairs count: "Images|*.png|All" has three parts and gives one filter.
   for (size_t i = 0; i + 1 < parts.size(); i += 2)
      filters.push_back({parts[i], parts[i + 1]});
   return filters;
}

std::string blankSeparated(std::string patterns)
{
   for (char& c : patterns)
   {
      if (c == ';')
         c = ' ';
   }
   return patterns;
}

std::string startPath(const FileChooserRequest& request)
{
   if (request.kind != FileChooserRequest::Folder && !request.defaultFile.empty())
      return request.defaultFile;
   // The final slash makes the choosers start inside the folder rather than show it as a name in
   // its parent. The root already ends in one.
   return request.defaultPath == "/" ? "/" : request.defaultPath + "/";
}

bool isAbsolute(const std::string& path)
{
   return !path.empty() && path[0] == '/';
}

bool hasType(const std::string& path, mode_t type)
{
   struct stat status;
   // stat follows symbolic links, so a link to a folder counts as a folder.
   return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

bool exists(const std::string& path)
{
   struct stat status;
   return stat(path.c_str(), &status) == 0;
}
} // namespace

std::vector<std::string> zenityArguments(const FileChooserRequest& request)
{
   std::vector<std::string> arguments = {"zenity", "--file-selection"};
   if (request.kind == FileChooserRequest::Save)
   {
      arguments.push_back("--save");
      if (request.overwritePrompt)
         arguments.push_back("--confirm-overwrite");
   }
   if (request.multiple && request.kind == FileChooserRequest::Open)
   {
      arguments.push_back("--multiple");
      // readChooserAnswer splits at line breaks, so zenity must not use its default separator '|'.
      arguments.push_back("--separator=\n");
   }
   if (request.kind == FileChooserRequest::Folder)
      arguments.push_back("--directory");
   arguments.push_back("--filename=" + startPath(request));
   if (!request.title.empty())
      arguments.push_back("--title=" + request.title);
   if (request.kind != FileChooserRequest::Folder)
   {
      for (const Filter& filter : splitFilters(request.filters))
         arguments.push_back("--file-filter=" + filter.description + " | " + blankSeparated(filter.patterns));
   }
   return arguments;
}

std::vector<std::string> kdialogArguments(const FileChooserRequest& request)
{
   std::vector<std::string> arguments = {"kdialog"};
   switch (request.kind)
   {
   case FileChooserRequest::Open:
      arguments.push_back("--getopenfilename");
      break;
   case FileChooserRequest::Save:
      arguments.push_back("--getsavefilename");
      break;
   case FileChooserRequest::Folder:
      arguments.push_back("--getexistingdirectory");
      break;
   }
   if (request.multiple && request.kind == FileChooserRequest::Open)
   {
      arguments.push_back("--multiple");
      // Puts each path on its own line, the form readChooserAnswer splits.
      arguments.push_back("--separate-output");
   }
   if (!request.title.empty())
   {
      arguments.push_back("--title");
      arguments.push_back(request.title);
   }
   // kdialog takes the start path and the filter by position, so this must be pushed before the
   // filter text.
   arguments.push_back(startPath(request));
   if (request.kind != FileChooserRequest::Folder)
   {
      std::string lines;
      // kdialog wants patterns first and one filter a line: "Images|*.png;*.jpg|All|*.*" becomes
      // "*.png *.jpg|Images", a line break, then "*.*|All".
      for (const Filter& filter : splitFilters(request.filters))
         lines += (lines.empty() ? "" : "\n") + blankSeparated(filter.patterns) + "|" + filter.description;
      if (!lines.empty())
         arguments.push_back(lines);
   }
   return arguments;
}

std::vector<std::string> readChooserAnswer(const FileChooserRequest& request, S32 exitStatus,
                                           const std::string& output, const std::string& fileMustExist)
{
   if (exitStatus != 0 || output.empty())
      return {};
   std::string text = output;
   // Drops only the closing line break. Left in, "/a\n" would split into "/a" and an empty path,
   // and the empty one would reject the whole answer.
   if (text.back() == '\n')
      text.pop_back();
   std::vector<std::string> paths;
   size_t start = 0;
   for (;;)
   {
      const size_t lineBreak = text.find('\n', start);
      paths.push_back(text.substr(start, lineBreak == std::string::npos ? std::string::npos : lineBreak - start));
      if (lineBreak == std::string::npos)
         break;
      start = lineBreak + 1;
   }
   const bool several = request.multiple && request.kind == FileChooserRequest::Open;
   // A single name containing a line break also arrives here as several paths and is refused.
   if (paths.size() > 1 && !several)
      return {};
   for (const std::string& path : paths)
   {
      if (!isAbsolute(path))
         return {};
      // Save is left out because its file may be new.
      if (request.kind == FileChooserRequest::Open && !exists(path))
         return {};
      if (request.kind == FileChooserRequest::Folder)
      {
         if (!hasType(path, S_IFDIR))
            return {};
         // The required name is looked up directly under the chosen folder and must be a regular
         // file.
         if (!fileMustExist.empty() && !hasType(path + "/" + fileMustExist, S_IFREG))
            return {};
      }
   }
   return paths;
}
