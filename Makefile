# The front door: make test, make run, make bench, make clean.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: all test run bench clean bootstrap native native-sanitize win x11 test-native test-win test-x11 fuzz

all: native win x11

bootstrap:
	@tools/bootstrap

build/native/CMakeCache.txt: | bootstrap
	@cmake --preset native >/dev/null

build/native-sanitize/CMakeCache.txt: | bootstrap
	@cmake --preset native-sanitize >/dev/null

build/win/CMakeCache.txt: | bootstrap
	@cmake --preset win >/dev/null

build/x11/CMakeCache.txt: | bootstrap
	@cmake --preset x11 >/dev/null

native: bootstrap build/native/CMakeCache.txt
	@cmake --build --preset native -j$(JOBS) -- --no-print-directory

win: bootstrap build/win/CMakeCache.txt
	@cmake --build --preset win -j$(JOBS) -- --no-print-directory

x11: bootstrap build/x11/CMakeCache.txt
	@cmake --build --preset x11 -j$(JOBS) -- --no-print-directory

native-sanitize: bootstrap build/native-sanitize/CMakeCache.txt
	@cmake --build --preset native-sanitize -j$(JOBS) -- --no-print-directory

test-native: native
	@echo "== native tests"
	@build/native/veltrum_tests --gtest_brief=1

test-win: win
	@echo "== Windows-side tests (Wine)"
	@tools/winenv wine build/win/veltrum_wintests.exe --gtest_brief=1

test-x11: x11
	@echo "== X11 tests (Xvfb)"
	@tools/xvfbenv build/x11/veltrum_x11_tests --gtest_brief=1

# The three monitors of ThreeHeadsE2E: the primary one, and two lower ones side by side right of it.
THREE_HEADS := 1920x1080+0+0,1280x1024+1920+0,1280x1024+3200+0

# Every runner always runs; the target fails if any did.
test: native native-sanitize win x11
	@status=0; \
	echo "== include directions"; tools/check-includes src || status=1; tests/includes/run || status=1; \
	echo "== no hook or injection call in Veltrum.exe and Veltrum.com"; tools/check-imports build/win/Veltrum.exe || status=1; \
	  tools/check-imports build/win/Veltrum.com || status=1; \
	  tests/imports/run || status=1; \
	echo "== native tests"; build/native/veltrum_tests --gtest_brief=1 || status=1; \
	echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"; \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  build/native-sanitize/veltrum_tests --gtest_brief=1 || status=1; \
	echo "== fuzz corpora"; tools/fuzz-replay build/native/fuzz || status=1; \
	echo "== X11 tests (Xvfb)"; tools/xvfbenv build/x11/veltrum_x11_tests --gtest_brief=1 || status=1; \
	echo "== Windows-side tests (Wine)"; tools/winenv wine build/win/veltrum_wintests.exe --gtest_brief=1 || status=1; \
	echo "== fetch over TLS (Wine)"; tools/tls-check || status=1; \
	echo "== control gallery (Wine)"; tools/winenv tools/gallery-shot build/win/veltrum_gallery.exe build/gallery.png || status=1; \
	  tools/winenv tools/gallery-shot build/win/veltrum_gallery.exe build/gallery-advanced.png --advanced 1 || status=1; \
	echo "== end-to-end (Wine)"; tools/winenv wine build/win/veltrum_e2e.exe --gtest_brief=1 --gtest_filter=-Figures*:DisplayChange* || status=1; \
	echo "== end-to-end, a monitor left of the primary one (Wine)"; tools/two-heads wine build/win/veltrum_e2e.exe --gtest_brief=1 --gtest_filter=TwoHeads* || status=1; \
	echo "== end-to-end, 144 DPI (Wine)"; tools/high-dpi wine build/win/veltrum_e2e.exe --gtest_brief=1 --gtest_filter=HighDpi* || status=1; \
	echo "== end-to-end, three monitors (Wine)"; HEADS=$(THREE_HEADS) HEADS_SIZE=4480x1080 tools/two-heads wine build/win/veltrum_e2e.exe --gtest_brief=1 --gtest_filter=ThreeHeads* || status=1; \
	echo "== end-to-end, the resolution changing (a Wine desktop of its own)"; tools/virtual-desktop build/win/veltrum_e2e.exe --gtest_brief=1 --gtest_filter=DisplayChange* || status=1; \
	echo "== the downloads: installer and portable zip (Wine)"; $(MAKE) --no-print-directory dist-test || status=1; \
	exit $$status

run: win
	@tools/run

# The X11 program on the current display; with none, a short tour on a private Xvfb.
.PHONY: run-x11
run-x11: x11
	@tools/run-x11

# Every step runs and prints its figures; a step that stops early is named at the end, and the
# run still ends well: a figure is for the notes, judged by a reader, never by the run.
bench: native win x11
	@failed=(); step() { local name=$$1; shift; "$$@" || failed+=("$$name"); }; \
	step "benchmarks" build/native/veltrum_bench; \
	echo "== the X11 program on Xvfb"; \
	step "X11 figures" tools/xvfbenv build/x11/veltrum_x11_figures --gtest_brief=1; \
	strip -o build/x11/veltrum.stripped build/x11/veltrum; \
	echo "veltrum (X11, stripped): $$(stat -c %s build/x11/veltrum.stripped) bytes"; \
	echo "== the program under Wine"; \
	step "Wine start-up figures" tools/winenv wine build/win/veltrum_e2e.exe --gtest_brief=1 \
	  --gtest_filter=Figures.StartUp*; \
	echo "== the picker with 100 windows of another program (Wine)"; \
	step "Wine picker figure" tools/winenv wine build/win/veltrum_e2e.exe --gtest_brief=1 \
	  --gtest_filter=Figures.PickerOpens*; \
	echo "== a day of use: 1,000 locks by the shortcut, 50 openings of every window (Wine, minutes)"; \
	step "Wine soak figures" tools/winenv wine build/win/veltrum_e2e.exe --gtest_brief=1 \
	  --gtest_filter=Figures.Soak*; \
	echo "== the edge indicator over a 3840 x 2160 lock (Wine)"; \
	step "Wine indicator figures" tools/winenv --size 3840x2160 wine build/win/veltrum_e2e.exe \
	  --gtest_brief=1 --gtest_filter=Figures.EdgeIndicator*; \
	echo "Veltrum.exe: $$(stat -c %s build/win/Veltrum.exe) bytes"; \
	echo "== beside an empty tray program and a naive 125 ms lock (Wine, 3 rounds)"; \
	step "Wine figures beside the reference programs" bench/wine-figures; \
	if [ $${#failed[@]} -gt 0 ]; then \
	  printf 'bench: did not finish: %s\n' "$${failed[@]}"; \
	fi; true

# Each fuzz target under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (clang) for
# FUZZ_SECONDS (or until FUZZ_RUNS executions, when given), from its seed corpus: runs, coverage
# and crashes per target. FUZZ_TARGETS picks some of them.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/bootstrap fuzz
	@cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/fuzz -j$(JOBS) -- --no-print-directory
	@FUZZ_RUNS=$(FUZZ_RUNS) tools/fuzz-run build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build

# The two downloads in dist/: the portable zip and the installer (makensis).
.PHONY: dist
dist: bootstrap build/win/CMakeCache.txt
	@cmake --build --preset win --target Veltrum -j$(JOBS) -- --no-print-directory
	@tools/make-dist

# The signing round trip (a test certificate, osslsigncode verify), then the downloads under
# Wine, in a Wine prefix of their own: install, upgrade over a running copy, uninstall, the
# portable zip's program, and the signed setup. Without root's right to pass over a file's mode, so
# that a folder's mode protects it as Program Files is protected on Windows (tests/dist/protect).
.PHONY: dist-test
dist-test: dist
	@cmake --build --preset win --target veltrum_dist_tests -j$(JOBS) -- --no-print-directory
	@status=0; tests/dist/signing || status=1; \
	WINEPREFIX=$(CURDIR)/build/wineprefix-dist \
	  setpriv --bounding-set=-dac_override,-dac_read_search --inh-caps=-all \
	  tools/winenv tests/dist/run --gtest_brief=1 || status=1; \
	exit $$status

# The tour of make run shows the installer's screens too.
run: dist
