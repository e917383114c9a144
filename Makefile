# Zenvora: set-up, build, run and test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifeq ($(CI),true)
CMAKE_FLAGS += -DZENVORA_WERROR=ON
endif

# The sanitizer build, one folder whose objects serve both the tests under
# the sanitizers and the fuzz targets.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= $(ASAN_BUILD)
ASAN_CMAKE_FLAGS = $(CMAKE_FLAGS) -DZENVORA_SANITIZE=ON -DZENVORA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
# Each test's time limit is its own TIMEOUT property (tests/CMakeLists.txt).
# A handler that writes to a stack frame already returned from (a test's
# local captured by a window that outlives the test) is reported too.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:handle_abort=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tools/sanitizers/ubsan.supp \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizers/lsan.supp:print_suppressions=0

.PHONY: all setup build run install test update-references bench clean sanitize fuzz-build fuzz

all: build

# The Debian packages a target needs (tools/debian-packages.txt), checked
# before anything is built: building and running by default; the tests, the
# sanitizer build and the fuzz build add theirs (SETUP, set per target below
# and seen by the targets they depend on).
SETUP = build
setup:
	@bash tools/setup.sh $(SETUP)

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./zenvora

# The program, its data, help book, desktop entry, icons and metainfo under
# PREFIX (bin/, share/), below DESTDIR when that is set (cmake/Install.cmake).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: SETUP = test
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The GUI tests once more, writing every kept reference picture that is
# missing or differs instead of failing (tests/data/reference-images/).
update-references: SETUP = test
update-references: build
	cd $(BUILD) && ZENVORA_UPDATE_REFERENCES=1 ctest --output-on-failure -j $(JOBS) -R '^gui_'
	@git status --short -- tests/data/reference-images 2>/dev/null || true

bench: SETUP = test
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	cd $(BUILD) && for b in bench/bench_*; do [ -x "$$b" ] && xvfb-run -a -s "-screen 0 1920x1080x24" "$$b"; done

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, built
# with clang, which builds them in a third of the time g++ takes; the
# program's code is instrumented for the fuzzer as well (fuzz-build then
# only adds the targets).
sanitize: SETUP = sanitize
sanitize: setup
	cmake -S . -B $(ASAN_BUILD) $(ASAN_CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The fuzz targets in the sanitizer build (its configure needs only the
# build's packages and clang; the tools the tests run are not asked for).
fuzz-build: SETUP = fuzz
fuzz-build: setup
	cmake -S . -B $(FUZZ_BUILD) $(ASAN_CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each fuzz target (or those named in FUZZ_TARGETS) for FUZZ_SECONDS,
# FUZZ_JOBS at once; what they find is kept in $(FUZZ_BUILD)/corpus/ for the
# next run.
fuzz: fuzz-build
	tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
