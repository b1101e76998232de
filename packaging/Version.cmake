# TORNALINE_VERSION: the version the programs say and the package carries.
#
# PROJECT_VERSION alone from a source tree without git. In a git checkout the commit is added,
# in a form dpkg orders as the history runs:
#   at the tag vX.Y.Z of PROJECT_VERSION       X.Y.Z
#   N commits after that tag                   X.Y.Z+gitN.gHASH   (after the release)
#   no such tag yet                            X.Y.Z~gitN.gHASH   (before it; N counts all commits)
# CMake runs again when HEAD moves, so a build never names an older commit than its own.
# Changes not yet committed are not marked: the tree's state is known only when CMake runs.
set(TORNALINE_VERSION ${PROJECT_VERSION})
# The time of the commit, for the dates written into the package (the same bytes on a rebuild).
string(TIMESTAMP TORNALINE_SOURCE_EPOCH "%s" UTC)

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} RESULT_VARIABLE NotGit
                  OUTPUT_VARIABLE HeadFile OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(GIT_FOUND AND NOT NotGit)
  function(tornaline_git Out)
    execute_process(COMMAND ${GIT_EXECUTABLE} ${ARGN} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    RESULT_VARIABLE Failed OUTPUT_VARIABLE Text OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(Failed)
      set(Text "")
    endif()
    set(${Out} "${Text}" PARENT_SCOPE)
  endfunction()

  tornaline_git(Hash rev-parse --short=7 HEAD)
  tornaline_git(Described describe --tags --long --abbrev=7 --match v${PROJECT_VERSION})
  if(Described MATCHES "^v${PROJECT_VERSION}-([0-9]+)-g([0-9a-f]+)$")
    if(NOT CMAKE_MATCH_1 EQUAL 0)
      set(TORNALINE_VERSION ${PROJECT_VERSION}+git${CMAKE_MATCH_1}.g${CMAKE_MATCH_2})
    endif()
  elseif(Hash)
    tornaline_git(Count rev-list --count HEAD)
    set(TORNALINE_VERSION ${PROJECT_VERSION}~git${Count}.g${Hash})
  endif()
  tornaline_git(CommitEpoch log -1 --format=%ct)
  if(CommitEpoch)
    set(TORNALINE_SOURCE_EPOCH ${CommitEpoch})
  endif()

  # HEAD names the branch; the log of HEAD grows with each commit, checkout or reset (and the
  # branch's own file moves with a commit where reflogs are off).
  get_filename_component(HeadFile ${HeadFile} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  set(GitFiles ${HeadFile})
  tornaline_git(HeadLog rev-parse --git-path logs/HEAD)
  tornaline_git(Branch symbolic-ref -q HEAD)
  if(Branch)
    tornaline_git(BranchFile rev-parse --git-path ${Branch})
  endif()
  foreach(File ${HeadLog} ${BranchFile})
    get_filename_component(File ${File} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    if(EXISTS ${File})
      list(APPEND GitFiles ${File})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GitFiles})
endif()
