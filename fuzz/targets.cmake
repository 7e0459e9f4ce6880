# The fuzz targets, one source each under fuzz/, and the code they reach.
set(VELTRUM_FUZZ_TARGETS ini_document settings_encoding shortcut_text product_list handle_text)
