# Start windows (Qt Widgets), included at the end of src/start/CMakeLists.txt. Each window adds
# its own target_sources block, so that windows land without touching each other's lines.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_start_ui STATIC)
target_link_libraries(orvanta_start_ui PUBLIC orvanta_start orvanta_widgets_ui Qt6::Widgets
                                               orvanta_options)

# --- big start clock window ---
target_sources(orvanta_start_ui PRIVATE startclock.h startclock.cpp)
# --- end big start clock ---

# --- latecomers dialog ---
target_sources(orvanta_start_ui PRIVATE latecompetitors.h latecompetitors.cpp)
# --- end latecomers ---

# --- start page ---
target_sources(orvanta_start_ui PRIVATE startpagewidgets.h startpagewidgets.cpp startpage.h
  startpage.cpp)
# --- end start page ---

# --- draw window ---
target_sources(orvanta_start_ui PRIVATE drawwindow.h drawwindow.cpp)
# --- end draw window ---
