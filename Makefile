# The commands of the README: `make run`, `make test`, `make package`.
# Each build flavour is a preset of CMakePresets.json, in its own folder:
# release (build/release), debug-asan (build/debug), tsan (build/tsan),
# fuzz (build/fuzz), bench (build/bench), windows (build/windows) and
# windows-core (build/windows-core); `cmake --preset NAME` configures one by hand.
APP ?= hourglow
JOBS ?= $(shell nproc)
export JOBS
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
FUZZ_DIR := build/fuzz
BENCH_DIR := build/bench
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
# The sources clang-format checks: git's list in a checkout, the tree's own
# (build folders aside) in a release tarball.
FORMAT_FILES = $(shell if [ "$$(git rev-parse --show-toplevel 2>/dev/null)" = "$(CURDIR)" ]; then \
	  git ls-files '*.cpp' '*.h'; else \
	  find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort; fi)

PACKAGE_DIR := build/package
WINDOWS_DIR := build/windows

.PHONY: deps run build package windows test lint lint-format lint-layers lint-tidy tidy-databases \
	format bench fuzz soak tsan test-windows-core test-in-chroot clean

# Each target installs the packages it needs (scripts/install-deps.sh names
# them by target): make run only what building and running need.
deps:
	@scripts/install-deps.sh run

deps-%:
	@scripts/install-deps.sh $*

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The Debian package, from the Release build, into build/package/.
# The manual pages are asked for here: `make run` builds without pandoc.
package: deps-package build
	cmake --preset release -DGAMECLOCK_MAN=ON >/dev/null
	cmake --build --preset release -j $(JOBS)
	cd $(RELEASE_DIR) && cpack -G DEB -B $(CURDIR)/$(PACKAGE_DIR)

# The Windows zip, build/windows/gameclock-<version>-windows-x64.zip, cross-built
# with MinGW-w64 against a Qt for Windows that scripts/build-qt-windows.sh
# builds from Debian's source once and keeps in ~/.cache.
windows: deps-windows
	@qt=$$(scripts/build-qt-windows.sh) && qt=$$(echo "$$qt" | tail -n 1) && \
	  cmake --preset windows -DCMAKE_PREFIX_PATH="$$qt"
	cmake --build --preset windows -j $(JOBS)

run: build
	scripts/run.sh $(RELEASE_DIR) $(APP)

# The fast checks first. clang-tidy reads every Qt header a source includes
# (about 7 min of two cores for the whole tree without its cache), so here it
# reads the sources of the plain C++ layers only; `make lint` reads everything.
# The length limit alone is cheap (some 3 s of a core per Qt source), so the
# Qt layers are held to it here too, and the Windows-only sources, which only
# the Windows build's database holds, once that is built.
# The package is built here, once: the package_deb test only inspects it; so
# is the Windows zip, which the Wine tests unpack.
# Every test ends what it started: scripts/no-leftovers.py fails the run when
# ctest leaves a process behind, and ends it.
test: deps-test lint-format lint-layers
	cmake --preset debug-asan
	cmake --build --preset debug-asan -j $(JOBS)
	$(MAKE) lint-tidy TIDY_SOURCES='^(core|cli)/'
	$(MAKE) lint-tidy TIDY_CHECKS='-*,readability-function-size' \
	  TIDY_SOURCES='^(widgets|clockwindow|timetable|hourglow|quizglow)/'
	$(MAKE) package
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS)
	$(MAKE) tsan
	$(MAKE) test-windows-core
	$(MAKE) windows
	TIDY_CHECKS='-*,readability-function-size' TIDY_SOURCES='/windows/' scripts/tidy.sh $(WINDOWS_DIR)
	scripts/no-leftovers.py ctest --preset debug-asan -j $(JOBS)

# The core, gameclock and their tests cross-built for 64-bit Windows with
# MinGW-w64 and run under Wine (build/windows-core, its Wine prefix inside);
# gameclock.exe's output is compared with the Debug build's gameclock.
test-windows-core: deps-windows
	cmake --preset debug-asan >/dev/null
	cmake --build --preset debug-asan --target gameclock -j $(JOBS)
	cmake --preset windows-core
	cmake --build --preset windows-core -j $(JOBS)
	scripts/no-leftovers.py ctest --preset windows-core -j $(JOBS)

# The sound player's two threads under ThreadSanitizer (build/tsan).
tsan: deps-test
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	scripts/no-leftovers.py ctest --preset tsan

# Every check, each run even when an earlier one fails.
lint: deps-lint
	@status=0; \
	$(MAKE) --no-print-directory lint-format || status=1; \
	$(MAKE) --no-print-directory lint-layers || status=1; \
	$(MAKE) --no-print-directory lint-tidy || status=1; \
	exit $$status

lint-format:
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "clang-format: clean"

lint-layers:
	@scripts/check-layers.sh

# clang-tidy needs compile databases, not builds: the Debug folder with its
# moc files, and the bench and fuzz folders (configured only), whose sources
# the Debug build does not compile. TIDY_CHECKS adds to or removes from the
# checks of .clang-tidy (`-NAME` leaves NAME out); the findings of the checks
# in TIDY_NOT_FATAL are counted only.
lint-tidy: tidy-databases
	@TIDY_CHECKS='$(TIDY_CHECKS)' TIDY_NOT_FATAL='$(TIDY_NOT_FATAL)' scripts/tidy.sh $(DEBUG_DIR) $(BENCH_DIR) \
	  $$(test -f $(FUZZ_DIR)/compile_commands.json && echo $(FUZZ_DIR))

tidy-databases:
	@cmake --preset debug-asan >/dev/null
	@cmake --build --preset debug-asan --target autogen -j $(JOBS) >/dev/null
	@cmake --preset bench >/dev/null
	@if command -v clang++ >/dev/null 2>&1; then cmake --preset fuzz >/dev/null; fi

format:
	clang-format -i $(FORMAT_FILES)

bench: deps-bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	scripts/bench.sh $(BENCH_DIR)

fuzz: deps-fuzz
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# A day and more of alarms with sound against a stalling sound server, at 60
# times the speed (scripts/soak.sh), SOAK_RUNS runs side by side; not part of
# `make test`.
SOAK_RUNS ?= 3
SOAK_MINUTES ?= 32
soak: build
	@mkdir -p build/soak; pids=""; \
	for i in $$(seq $(SOAK_RUNS)); do \
	  scripts/soak.sh $(RELEASE_DIR)/run build/soak/$$i $(SOAK_MINUTES) >build/soak/$$i.out 2>&1 & \
	  pids="$$pids $$!"; sleep 5; \
	done; \
	status=0; for pid in $$pids; do wait $$pid || status=1; done; \
	for i in $$(seq $(SOAK_RUNS)); do echo "--- soak run $$i"; cat build/soak/$$i.out; done; \
	exit $$status

# make run and make test as on a fresh minimal Debian (SUITE: bookworm,
# trixie...), in a chroot made with debootstrap in CHROOT_DIR; needs root.
# Not part of `make test`.
SUITE ?= trixie
CHROOT_DIR ?= /var/tmp/gameclock-chroot-$(SUITE)
test-in-chroot:
	scripts/test-in-chroot.sh $(SUITE) $(CHROOT_DIR)

clean:
	rm -rf build
