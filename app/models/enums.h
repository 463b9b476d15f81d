// Convenience include of the four enumerations that records store by name.
#pragma once

#include "models/discount_type.h"
#include "models/party_type.h"
#include "models/payment_status.h"
#include "models/transaction_type.h"
