# The authored DE405 constants kernel and the peer scripts live in the checkout.
