# make run      builds the program and starts it (needs a display)
# make test     builds both programs and runs every test (starts its own X servers)
# make windows  cross-compiles hueplate.exe for Windows into build-win/
BUILD ?= build
WINBUILD ?= build-win
JOBS ?= $(shell nproc)

.PHONY: run test build windows deps test-deps windows-deps lint format clean

run: deps build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "hueplate needs a display: no DISPLAY or WAYLAND_DISPLAY is set."; \
	  echo "Run it from a desktop session, or start a virtual one, e.g.:"; \
	  echo "  Xvfb :1 & DISPLAY=:1 make run"; \
	  exit 1; \
	fi
	$(BUILD)/hueplate

test: test-deps windows
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHUEPLATE_WINDOWS_EXE=$(CURDIR)/$(WINBUILD)/hueplate.exe >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

windows: windows-deps
	cmake -S . -B $(WINBUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	cmake --build $(WINBUILD) -j $(JOBS)

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps test

windows-deps:
	@scripts/install-deps windows

MINGW_CXX_INCLUDE = $(firstword $(wildcard /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++))

lint: build windows
	run-clang-tidy -quiet -p $(BUILD) '$(CURDIR)/(app|chart|copy|tests)/' 2>/dev/null | grep -E 'warning:|error:' || echo "clang-tidy: clean"
	clang-tidy -quiet -p $(WINBUILD) --extra-arg=--target=x86_64-w64-windows-gnu \
	  --extra-arg=-isystem$(MINGW_CXX_INCLUDE) --extra-arg=-isystem$(MINGW_CXX_INCLUDE)/x86_64-w64-mingw32 \
	  app/win32/*.cpp 2>/dev/null | grep -E 'warning:|error:' || echo "clang-tidy (Windows): clean"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(WINBUILD)
