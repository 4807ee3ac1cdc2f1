// A simulated Arduino Uno for the tests: simavr runs a firmware image on an
// ATmega328P at 16 MHz, its serial port on a pseudo-terminal.
//   uno_runner IMAGE.hex
// stdout: "pty <path>" once the serial port is there, then "D<n> <0|1>"
//         whenever output pin D2..D9 changes.
// stdin:  "in <0|1>" sets the switch on D10, "ad <millivolts>" the voltage
//         on A0 (the knob's wiper). The runner ends when stdin does.
// A0 made a digital output drives the wiper's node itself: the converter
// then reads the pin's own level, as on a real board.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <simavr/avr_adc.h>
#include <simavr/avr_ioport.h>
#include <simavr/parts/uart_pty.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_hex.h>
}

namespace {

struct Uno {
  avr_t* avr = nullptr;
  int levels[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int switch_level = 0;
  int knob_mv = 0;
  bool a0_output = false;
  int a0_level = 0;
};

// What the converter sees on A0 (PC0): the knob, or the pin's own level.
void ApplyA0(Uno& uno) {
  const int mv = uno.a0_output ? (uno.a0_level ? 5000 : 0) : uno.knob_mv;
  avr_raise_irq(avr_io_getirq(uno.avr, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC0), static_cast<uint32_t>(mv));
}

struct PinWatch {
  Uno* uno;
  int pin;
};

void OnOutput(avr_irq_t*, uint32_t value, void* param) {
  auto* w = static_cast<PinWatch*>(param);
  const int level = value ? 1 : 0;
  if (w->uno->levels[w->pin] == level) return;
  w->uno->levels[w->pin] = level;
  std::printf("D%d %d\n", w->pin, level);
  std::fflush(stdout);
}

avr_irq_t* PinIrq(avr_t* avr, char port, int bit) {
  return avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ(port), bit);
}

// The firmware drives every pin low when it starts: the switch on D10
// (PB2) has to be put back whenever the pin turns into an input.
void RaiseSwitch(Uno& uno) { avr_raise_irq(PinIrq(uno.avr, 'B', 2), static_cast<uint32_t>(uno.switch_level)); }

void OnPortBDirection(avr_irq_t*, uint32_t ddr, void* param) {
  if ((ddr & (1u << 2)) == 0) RaiseSwitch(*static_cast<Uno*>(param));
}

void OnPortCDirection(avr_irq_t*, uint32_t ddr, void* param) {
  auto& uno = *static_cast<Uno*>(param);
  uno.a0_output = (ddr & 1u) != 0;
  ApplyA0(uno);
}

void OnA0Level(avr_irq_t*, uint32_t value, void* param) {
  auto& uno = *static_cast<Uno*>(param);
  uno.a0_level = value ? 1 : 0;
  ApplyA0(uno);
}

void Command(Uno& uno, const std::string& line) {
  int value = 0;
  if (std::sscanf(line.c_str(), "in %d", &value) == 1) {
    uno.switch_level = value ? 1 : 0;
    RaiseSwitch(uno);
  } else if (std::sscanf(line.c_str(), "ad %d", &value) == 1) {
    uno.knob_mv = value;
    ApplyA0(uno);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uno_runner IMAGE.hex\n");
    return 2;
  }
  uint32_t size = 0, start = 0;
  uint8_t* image = read_ihex_file(argv[1], &size, &start);
  if (image == nullptr) {
    std::fprintf(stderr, "uno_runner: cannot read %s\n", argv[1]);
    return 1;
  }
  Uno uno;
  uno.avr = avr_make_mcu_by_name("atmega328p");
  if (uno.avr == nullptr) return 1;
  avr_init(uno.avr);
  uno.avr->frequency = 16000000;
  uno.avr->vcc = uno.avr->avcc = uno.avr->aref = 5000;
  std::memcpy(uno.avr->flash + start, image, size);
  std::free(image);
  uno.avr->pc = start;
  uno.avr->codeend = uno.avr->flashend;

  PinWatch watches[8];
  for (int pin = 2; pin <= 9; ++pin) {
    watches[pin - 2] = {&uno, pin};
    avr_irq_register_notify(pin < 8 ? PinIrq(uno.avr, 'D', pin) : PinIrq(uno.avr, 'B', pin - 8), OnOutput,
                            &watches[pin - 2]);
  }
  avr_irq_register_notify(PinIrq(uno.avr, 'B', IOPORT_IRQ_DIRECTION_ALL), OnPortBDirection, &uno);
  avr_irq_register_notify(PinIrq(uno.avr, 'C', IOPORT_IRQ_DIRECTION_ALL), OnPortCDirection, &uno);
  avr_irq_register_notify(PinIrq(uno.avr, 'C', 0), OnA0Level, &uno);

  static uart_pty_t uart;
  uart_pty_init(uno.avr, &uart);
  uart_pty_connect(&uart, '0');
  std::printf("pty %s\n", uart.pty.slavename);
  std::fflush(stdout);

  std::string line;
  for (;;) {
    for (int i = 0; i < 20000; ++i) {
      const int state = avr_run(uno.avr);
      if (state == cpu_Done || state == cpu_Crashed) {
        std::fprintf(stderr, "uno_runner: the simulated CPU stopped (%d)\n", state);
        uart_pty_stop(&uart);
        return 1;
      }
    }
    pollfd in{STDIN_FILENO, POLLIN, 0};
    while (::poll(&in, 1, 0) > 0) {
      char c;
      if (::read(STDIN_FILENO, &c, 1) != 1) {
        uart_pty_stop(&uart);
        return 0;
      }
      if (c != '\n') {
        line += c;
        continue;
      }
      Command(uno, line);
      line.clear();
    }
  }
}
