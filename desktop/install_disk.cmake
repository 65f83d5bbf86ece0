# Installs the distribution disk: the files of ZB_DISK_DIR whose names are DOS names (upper
# case, 8.3), into ZB_DISK_DESTINATION. Run by `cmake --install`.
file(GLOB entries LIST_DIRECTORIES false "${ZB_DISK_DIR}/*")
set(disk_files)
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(name MATCHES "^[A-Z0-9_$~!#&@^-]+(\\.[A-Z0-9_$~!#&@^-]+)?$")
    list(APPEND disk_files "${entry}")
  endif()
endforeach()
if(NOT disk_files)
  message(FATAL_ERROR "no distribution disk in ${ZB_DISK_DIR}: build first")
endif()
# The disk's programs (ZBINST.EXE, PKUNZIP.EXE, ...) stay executable.
file(INSTALL ${disk_files} DESTINATION "${ZB_DISK_DESTINATION}" USE_SOURCE_PERMISSIONS)
