# Packs one piece of the distribution disk (run at build time with cmake -P):
#   -DOUT=<disk file> -DFILES=<host file>=<DOS name>;...   a ZIP archive of those files under
#                                                           their DOS names
#   -DOUT=<disk file> -DGLOB=<folder>/<pattern> ...        also every file matching the pattern
#   -DOUT=<disk file> -DCOPY=<host file>                   a plain copy
# The new file is made under a temporary name and renamed into place, so an interrupted build
# never leaves a half-written disk file. Members carry one fixed date, so that the same
# programs give the same archives.
cmake_minimum_required(VERSION 3.25)
get_filename_component(out_dir "${OUT}" DIRECTORY)
get_filename_component(out_name "${OUT}" NAME)
set(temp "${out_dir}/.${out_name}.new")
if(DEFINED COPY)
  file(COPY_FILE "${COPY}" "${temp}")
  file(RENAME "${temp}" "${OUT}")
  return()
endif()

set(work "${out_dir}/.${out_name}.files")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(names)
foreach(pair IN LISTS FILES)
  string(FIND "${pair}" "=" at REVERSE)
  string(SUBSTRING "${pair}" 0 ${at} from)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${pair}" ${after} -1 name)
  file(COPY_FILE "${from}" "${work}/${name}")
  list(APPEND names "${name}")
endforeach()
if(DEFINED GLOB)
  file(GLOB matches LIST_DIRECTORIES false "${GLOB}")
  list(SORT matches)
  foreach(from IN LISTS matches)
    get_filename_component(name "${from}" NAME)
    file(COPY_FILE "${from}" "${work}/${name}")
    list(APPEND names "${name}")
  endforeach()
endif()
# The member list as a file: an archive of a program that this build does not make is an
# empty archive (PKUNZIP then says there is nothing to extract).
list(JOIN names "\n" listed)
file(WRITE "${work}.list" "${listed}")
file(REMOVE "${temp}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${temp}" --format=zip
                        "--mtime=1994-06-01 12:00:00" "--files-from=${work}.list"
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
file(REMOVE "${work}.list")
file(REMOVE_RECURSE "${work}")
if(failed)
  file(REMOVE "${temp}")
  message(FATAL_ERROR "cannot write ${OUT}")
endif()
file(RENAME "${temp}" "${OUT}")
