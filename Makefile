# `make run`: install what is missing, build, start the app (a window when a display
# answers, else a headless tour of the main screens that writes screenshots under out/).
# `make test`: install, build, run every test; `make test TIER=unit` runs one tier of
# tests/CMakeLists.txt (unit, page, screenshot or scenario). `make test SANITIZE=1`: the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, in build-san/. `make test TSAN=1`:
# under ThreadSanitizer in build-tsan/ (local runs only; CI does not run it).
# `make fuzz`: installs clang and libFuzzer, builds the fuzz targets of fuzz/ in build-fuzz/
# and runs each from its seed corpus for FUZZ_SECONDS (FUZZ_TARGET=zip_fuzz runs one);
# fails when a target finds a crash, leaving the reproducer in build-fuzz/fuzz/crashes/<target>/.
SANITIZE ?= 0
TSAN ?= 0
JOBS ?= $(shell nproc)
# WERROR=1 (CI): every warning of our own code is an error.
WERROR ?= 0
TIER ?=
CTEST_TIER := $(if $(TIER),-L '^$(TIER)$$')

ifeq ($(SANITIZE),1)
BUILD_DIR := build-san
CMAKE_FLAGS := -DZT_SANITIZE=ON
else ifeq ($(TSAN),1)
BUILD_DIR := build-tsan
CMAKE_FLAGS := -DZT_TSAN=ON
else
BUILD_DIR := build
CMAKE_FLAGS :=
endif
# The demo's command lines (`make run`), shared with the tour's test.
include host/scripts/demo.mk

.PHONY: all deps configure build test run bench clean format fuzz

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DZT_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test runs once. Only under the sanitizers are failed tests run once more, by name
# after a "retried:" line: LeakSanitizer's tracer has crashed once after a passing test
# while llvmpipe's threads were starting. A real failure fails twice, and a retry that
# passes still shows in the log. The leak scan reads no dynamic TLS ranges
# (intercept_tls_get_addr=0): ranges it tracks for loaded modules have gone stale, and its
# tracer crashed on them after passing tests. A block held only from there would be
# reported, never hidden.
test: build
	@cd $(BUILD_DIR) && export ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0} \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  TSAN_OPTIONS=$${TSAN_OPTIONS:-halt_on_error=1:suppressions=$(CURDIR)/tools/tsan.supp} && \
	  if ctest -j $(JOBS) $(CTEST_TIER) --output-on-failure --timeout 300; then exit 0; fi; \
	  if [ "$(SANITIZE)" != 1 ] || [ ! -s Testing/Temporary/LastTestsFailed.log ]; then exit 1; fi; \
	  echo "retried: $$(cut -d: -f2- Testing/Temporary/LastTestsFailed.log | paste -sd ' ' -)"; \
	  ctest --rerun-failed -j $(JOBS) --output-on-failure --timeout 300

# The desktop run exits 3 when no window can be opened (a stale DISPLAY, say): the demo
# then runs headless, as it does without a display: a tour of the main screens
# (host/scripts/demo.txt) in a fresh documents folder (out/documents), so it starts with
# the first run every time; its log goes to out/demo.log, and only the screenshots' paths
# are printed (the log's end when the tour fails). Either runs against the development
# backend (build/airport-backend on a free port with HTTPS and its own CA in
# build/devcerts, serving the sample ads of build/sample_ads), which stops when the app exits. The app's settings give it a demo
# device token (host/scripts/demo-settings.json), so its flight alerts subscribe; the
# flags after --config override the file. The app runs in the airport's zone (TZ=EET-2, the
# home feed's), so the phone's clock and the boards' times agree.
run: build
	@out=$$(mktemp); \
	./$(BUILD_DIR)/airport-backend $(DEMO_BACKEND_ARGS) >$$out & backend=$$!; \
	trap 'kill $$backend 2>/dev/null; wait $$backend 2>/dev/null; rm -f $$out' EXIT; trap 'exit 130' INT TERM; \
	for i in $$(seq 100); do [ "$$(wc -l <$$out)" -ge 2 ] && break; kill -0 $$backend 2>/dev/null || break; sleep 0.1; done; \
	base=$$(sed -n 1p $$out); ca=$$(sed -n 2p $$out); \
	if [ -z "$$ca" ]; then echo "the development backend did not start"; exit 1; fi; \
	echo "development backend: $$base (CA $$ca)"; \
	app="$(DEMO_APP_ARGS)"; \
	status=3; \
	if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  TZ=$(DEMO_TZ) ./$(BUILD_DIR)/airport $$app && status=0 || status=$$?; \
	  if [ $$status -eq 3 ]; then echo "no window: running the demo script headless instead"; fi; \
	fi; \
	if [ $$status -ne 3 ]; then exit $$status; fi; \
	rm -rf out/documents out/*.png && mkdir -p out && \
	if TZ=$(DEMO_TZ) ./$(BUILD_DIR)/airport $$app $(DEMO_TOUR_ARGS) >out/demo.log 2>&1; then \
	  echo "the tour's screenshots:"; ls -1 out/*.png; echo "the app's log: out/demo.log"; \
	else status=$$?; echo "the demo tour failed (exit $$status); the end of out/demo.log:"; tail -n 15 out/demo.log; \
	  exit $$status; fi

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do $$b; done

# New inputs go to build-fuzz/fuzz/corpus/<target>/ (the committed seeds in fuzz/corpus/ and
# the inputs of faults found before in fuzz/regressions/ are only read), findings to
# build-fuzz/fuzz/crashes/<target>/, the run's log next to them.
# UBSan halts on its first report, or undefined behaviour would be printed and lost.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := html_layout_fuzz script_fuzz zip_fuzz bitmap_fuzz json_fuzz form_fuzz obj_fuzz
FUZZ_TARGET ?= $(FUZZ_TARGETS)
fuzz:
	@bash tools/install-deps.sh --fuzz
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DZT_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@failed=; for t in $(FUZZ_TARGET); do \
	  dir=build-fuzz/fuzz; mkdir -p $$dir/corpus/$$t $$dir/crashes/$$t; \
	  dict=; if [ -f fuzz/dict/$$t.dict ]; then dict=-dict=fuzz/dict/$$t.dict; fi; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1} \
	    $$dir/$$t $$dir/corpus/$$t fuzz/corpus/$$t $$(ls -d fuzz/regressions/$$t 2>/dev/null) $$dict -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    -rss_limit_mb=2048 -timeout=10 -artifact_prefix=$$dir/crashes/$$t/ -print_final_stats=1 \
	    >$$dir/$$t.log 2>&1 || { failed="$$failed $$t"; grep -m1 '^SUMMARY' $$dir/$$t.log; echo "$$t: found a fault; see $$dir/$$t.log"; }; \
	  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::average_exec_per_sec)' $$dir/$$t.log | tr '\n' ' '; echo; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz faults in:$$failed"; exit 1; fi

clean:
	rm -rf build build-san build-tsan build-fuzz out
