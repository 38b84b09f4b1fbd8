# The two commands of the README: `make run` and `make test`.
APP ?= hourglow
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

PACKAGE_DIR := build/package

.PHONY: deps run build package test lint format bench fuzz clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The Debian package, from the Release build, into build/package/.
package: build
	cd $(RELEASE_DIR) && cpack -G DEB -B $(CURDIR)/$(PACKAGE_DIR)

run: build
	scripts/run.sh $(RELEASE_DIR) $(APP)

test: deps lint
	cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DGAMECLOCK_SANITIZE=ON -DGAMECLOCK_WERROR=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	$(MAKE) package
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS)
	ctest --test-dir $(DEBUG_DIR) --output-on-failure -j $(JOBS)

lint:
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "clang-format: clean"

format:
	clang-format -i $(FORMAT_FILES)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGAMECLOCK_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	scripts/bench.sh build/bench

fuzz: deps
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
